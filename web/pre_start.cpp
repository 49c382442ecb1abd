// Run under node when the page is built: the window in English and in each catalog's words, built,
// loaded and shown by the page's own runtime into the document of pre_start_dom.js, and written out
// as what index.html draws before the module comes (pre_start_record.js). The page's first screen
// is then the runtime's window to the attribute, from the layout table and the catalogs. Beside it,
// each catalog as the page loads it, PAGE_DIR/korvo-LANGUAGE.mo: the translations of the message
// table alone, with no hash table, which neither the module nor the page reads (the launcher's and
// the software centre's texts stay in the desktop's catalogs).
//   pre_start SCRIPT OUTPUT PAGE_DIR LANGUAGE=CATALOG.mo ...

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

void appendWord(std::string& bytes, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

// The catalog in the .mo format, little-endian: the magic number, the revision, the count, the
// offsets of the two tables and an empty hash table, then the tables of (length, offset) pairs and
// the strings, each ending in a NUL. The English texts of the table are its keys; a message the
// catalog leaves English is left out, as the module would show its English anyway. The header, the
// translation of the empty text, names the charset alone.
std::string pageCatalog(const korvo::Catalog& words) {
    std::vector<std::pair<std::string_view, std::string_view>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"}};
    for (const korvo::MessageRow& row : korvo::messages) {
        if (words.text(row.id) != row.english) {
            entries.emplace_back(row.english, words.text(row.id));
        }
    }
    // GNU gettext looks originals up by a binary search.
    std::sort(entries.begin(), entries.end());
    constexpr std::size_t headerSize = 28;
    const std::size_t tableSize = 8 * entries.size();
    std::string bytes;
    for (const std::size_t word :
         {std::size_t{0x950412DEu}, std::size_t{0}, entries.size(), headerSize,
          headerSize + tableSize, std::size_t{0}, headerSize + 2 * tableSize}) {
        appendWord(bytes, word);
    }
    std::string strings;
    const std::size_t stringsAt = headerSize + 2 * tableSize;
    for (const bool english : {true, false}) {
        for (const auto& [original, translation] : entries) {
            const std::string_view text = english ? original : translation;
            appendWord(bytes, text.size());
            appendWord(bytes, stringsAt + strings.size());
            strings.append(text);
            strings.push_back('\0');
        }
    }
    return bytes + strings;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: pre_start SCRIPT OUTPUT PAGE_DIR LANGUAGE=CATALOG.mo ...\n", stderr);
        return 2;
    }
    draw("", korvo::Catalog::english());
    for (int i = 4; i < argc; ++i) {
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
        const std::string language(argument.substr(0, equals));
        draw(language, *words);
        const std::string pagePath = std::string(argv[3]) + "/korvo-" + language + ".mo";
        std::ofstream page(pagePath, std::ios::binary);
        page << pageCatalog(*words);
        if (!page.flush()) {
            std::fprintf(stderr, "pre_start: could not write %s\n", pagePath.c_str());
            return 1;
        }
    }
    korvo_pre_start_write(argv[1], argv[2]);
    return 0;
}
