// Run under node when the page is built: the window in English and in each catalog's words, built,
// loaded and shown by the page's own runtime into the document of pre_start_dom.js, and written out
// as what index.html draws before the module comes (pre_start_record.js). The page's first screen
// is then the runtime's window to the attribute, from the layout table and the catalogs.
//   pre_start SCRIPT OUTPUT LANGUAGE=CATALOG.mo ...

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "forms/web/runtime.h"
#include "locale/intl_locale.h"
#include "window/catalog.h"
#include "window/game_window.h"
#include "window/messages.h"
#include "window/narration.h"

extern "C" {
void korvo_pre_start_record(const char* language, bool rightToLeft);
void korvo_pre_start_write(const char* script, const char* output);
}

namespace {

void draw(const std::string& language, const korvo::Catalog& words) {
    const forms::web::ClosingNotice notice{words.text(korvo::Message::GameClosed),
                                           words.text(korvo::Message::OpenAgain)};
    forms::web::Runtime runtime("korvo", notice);
    // Nothing before Start writes a number or an amount.
    const korvo::IntlLocale locale = korvo::IntlLocale::numbersOf("en-US");
    korvo::frmKorvo window(runtime, locale, words);
    korvo::Narration narration(runtime, words);
    runtime.setObserver(&narration);
    runtime.start(window);
    korvo_pre_start_record(language.c_str(), words.layout().rightToLeft);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: pre_start SCRIPT OUTPUT LANGUAGE=CATALOG.mo ...\n", stderr);
        return 2;
    }
    draw("", korvo::Catalog::english());
    for (int i = 3; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        const std::size_t equals = argument.find('=');
        const std::string path(argument.substr(equals + 1));
        std::ifstream file(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        const std::optional<korvo::Catalog> words = korvo::Catalog::fromMo(bytes);
        if (equals == std::string_view::npos || !file || !words) {
            std::fprintf(stderr, "pre_start: %s is no catalog\n", path.c_str());
            return 1;
        }
        draw(std::string(argument.substr(0, equals)), *words);
    }
    korvo_pre_start_write(argv[1], argv[2]);
    return 0;
}
