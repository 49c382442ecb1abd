#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "forms/web/intl_locale.h"
#include "forms/web/runtime.h"
#include "po/embedded_catalogs.h"
#include "window/catalog.h"
#include "window/game_window.h"

extern "C" {
// In language.js: the browser's first language as gettext names it ("de_DE"), and the language
// the page's words are in.
char* korvo_first_language();
void korvo_set_page_language(const char* language);
}

namespace {

// The catalog of the browser's first language, by its language and region and then by its
// language alone; the English texts where the page carries neither.
korvo::Catalog catalogOfBrowser() {
    const std::unique_ptr<char, decltype(&std::free)> first(korvo_first_language(), &std::free);
    const std::string_view wanted(first.get());
    for (const std::string_view candidate : {wanted, wanted.substr(0, wanted.find('_'))}) {
        for (const korvo::EmbeddedCatalog& catalog : korvo::embeddedCatalogs()) {
            if (catalog.language == candidate) {
                if (auto words = korvo::Catalog::fromMo(catalog.bytes)) {
                    korvo_set_page_language(std::string(catalog.language).c_str());
                    return *std::move(words);
                }
            }
        }
    }
    return korvo::Catalog{};
}

}  // namespace

int main() {
    forms::web::Runtime runtime;
    const forms::web::IntlLocale locale = forms::web::IntlLocale::fromBrowser();
    const korvo::Catalog words = catalogOfBrowser();
    korvo::frmKorvo window(runtime, locale, words);
    runtime.run(window);
    return 0;
}
