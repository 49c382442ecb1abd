#include <emscripten.h>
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

// The compiled catalog of a language, beside the page as korvo-<language>.mo: the page loads only
// the player's, and the service worker keeps them all. Nothing where it does not come.
std::optional<korvo::Catalog> fetchCatalog(const std::string& language) {
    const std::string file = "korvo-" + language + ".mo";
    void* bytes = nullptr;
    int size = 0;
    int failed = 0;
    emscripten_wget_data(file.c_str(), &bytes, &size, &failed);
    if (failed) {
        // To the console itself: stdio's stream would bring printf into the module.
        emscripten_console_warn((file + " did not load: the words stay English").c_str());
        return std::nullopt;
    }
    const std::unique_ptr<void, decltype(&std::free)> owned(bytes, &std::free);
    return korvo::Catalog::fromMo(std::string_view(static_cast<const char*>(bytes), size));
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
        if (auto words = fetchCatalog(*chosen)) {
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
