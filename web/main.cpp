#include <emscripten/console.h>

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
#include "window/catalog.h"
#include "window/game_window.h"
#include "window/messages.h"
#include "window/narration.h"

extern "C" {
// In language.js: the browser's first language as gettext names it ("de_DE"), the compiled
// catalog of a language that the page has loaded, and the language the page's words are in.
char* korvo_first_language();
char* korvo_page_catalog(const char* language, int* size);
void korvo_set_page_language(const char* language, bool rightToLeft);
}

namespace {

struct PageWords {
    korvo::Catalog catalog;
    std::string language;  // of the catalog; empty for the English texts
};

// The compiled catalog of a language, beside the page as korvo-<language>.mo: the page loads only
// the player's, before the module starts, and the service worker keeps them all. Nothing where it
// did not come.
std::optional<korvo::Catalog> pageCatalog(const std::string& language) {
    int size = 0;
    const std::unique_ptr<char, decltype(&std::free)> bytes(
        korvo_page_catalog(language.c_str(), &size), &std::free);
    if (!bytes) {
        // To the console itself: stdio's stream would bring printf into the module.
        emscripten_console_warn(("no catalog of " + language + ": the words stay English").c_str());
        return std::nullopt;
    }
    return korvo::Catalog::fromMo(std::string_view(bytes.get(), static_cast<std::size_t>(size)));
}

// The catalog of the browser's first language, by its language and region, then by its language
// alone, then by its language in another region (pt_PT takes pt_BR); the English texts where the
// page carries none of these.
PageWords wordsOfBrowser() {
    const std::unique_ptr<char, decltype(&std::free)> first(korvo_first_language(), &std::free);
    const std::string wanted(first.get());
    const std::vector<std::string> candidates = {wanted, wanted.substr(0, wanted.find('_'))};
    std::vector<std::string> available = {KORVO_PAGE_LANGUAGES};
    std::sort(available.begin(), available.end());
    const std::optional<std::string> chosen = korvo::catalogLanguage(candidates, available);
    if (chosen) {
        if (auto words = pageCatalog(*chosen)) {
            return {*std::move(words), *chosen};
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
