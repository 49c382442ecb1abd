// Refuses compiled catalogs whose window would give one Alt+letter to two buttons: the letters
// their captions mark, and the keys Buy and Sell keep in every language. script/messages --check
// runs it on every catalog.
//   korvo_access_key_check CATALOG.mo...

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "forms/access_keys.h"
#include "window/catalog.h"

namespace {

// Encodes one code point as UTF-8 for the messages below. The limits are tested in ascending
// order, so each letter gets its shortest form.
std::string utf8(char32_t letter) {
    std::string bytes;
    if (letter < 0x80) {
        bytes += static_cast<char>(letter);
    } else if (letter < 0x800) {
        // The lead byte takes the bits above the low six, the next byte those six: U+0416 gives
        // 0xD0 0x96.
        bytes += static_cast<char>(0xC0 | (letter >> 6));
        bytes += static_cast<char>(0x80 | (letter & 0x3F));
    } else if (letter < 0x10000) {
        bytes += static_cast<char>(0xE0 | (letter >> 12));
        bytes += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (letter & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (letter >> 18));
        bytes += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (letter & 0x3F));
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: korvo_access_key_check CATALOG.mo...\n";
        return 2;
    }
    bool clashing = false;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(file), {});
        const std::optional<korvo::Catalog> words = korvo::Catalog::fromMo(bytes);
        // The buffer iterators leave the stream's state alone, so a false file here means the open
        // failed; its bytes are then empty.
        if (!file || !words) {
            std::cerr << argv[i] << ": no catalog\n";
            // Ends the run at once, leaving later catalogs unchecked, and 2 is returned even if an
            // earlier one clashed.
            return 2;
        }
        for (const forms::AccessKeyClash& clash : forms::accessKeyClashes(words->layout())) {
            std::cerr << argv[i] << ": Alt+" << utf8(clash.letter) << " would press both "
                      << clash.first << " and " << clash.second << "\n";
            // Only noted, so the remaining clashes and catalogs are still reported in the same
            // run.
            clashing = true;
        }
    }
    return clashing ? 1 : 0;
}
