#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/web/runtime.h"
#include "locale/catalog_language.h"
#include "locale/intl_locale.h"
#include "po/embedded_catalogs.h"
#include "window/catalog.h"
#include "window/game_window.h"
#include "window/messages.h"
#include "window/narration.h"

extern "C" {
// In language.js: the browser's first language as gettext names it ("de_DE"), and the language
// the page's words are in.
char* korvo_first_language();
void korvo_set_page_language(const char* language, bool rightToLeft);
}

namespace {

struct PageWords {
    korvo::Catalog catalog;
    std::string language;  // of the catalog; empty for the English texts
};

// The catalog of the browser's first language, by its language and region, then by its language
// alone, then by its language in another region (pt_PT takes pt_BR); the English texts where the
// page carries none of these.
PageWords wordsOfBrowser() {
    const std::unique_ptr<char, decltype(&std::free)> first(korvo_first_language(), &std::free);
    const std::string wanted(first.get());
    const std::vector<std::string> candidates = {wanted, wanted.substr(0, wanted.find('_'))};
    std::vector<std::string> available;
    for (const korvo::EmbeddedCatalog& catalog : korvo::embeddedCatalogs()) {
        available.emplace_back(catalog.language);
    }
    std::sort(available.begin(), available.end());
    const std::optional<std::string> chosen = korvo::catalogLanguage(candidates, available);
    for (const korvo::EmbeddedCatalog& catalog : korvo::embeddedCatalogs()) {
        if (chosen && catalog.language == *chosen) {
            if (auto words = korvo::Catalog::fromMo(catalog.bytes)) {
                return {*std::move(words), std::string(catalog.language)};
            }
        }
    }
    return {};
}

}  // namespace

int main() {
    const PageWords words = wordsOfBrowser();
    const forms::web::ClosingNotice notice{words.catalog.text(korvo::Message::GameClosed),
                                           words.catalog.text(korvo::Message::OpenAgain)};
    // The element of index.html that start.js also fills with a failure's sentence.
    forms::web::Runtime runtime("korvo", notice);
    const korvo::IntlLocale locale = korvo::IntlLocale::fromBrowser();
    // After the locale, which gives the page the tag of its money and numbers.
    if (!words.language.empty()) {
        korvo_set_page_language(words.language.c_str(), words.catalog.layout().rightToLeft);
    }
    korvo::frmKorvo window(runtime, locale, words.catalog);
    korvo::Narration narration(runtime, words.catalog);
    runtime.setObserver(&narration);
    runtime.run(window);
    return 0;
}
