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
        if (!file || !words) {
            std::cerr << argv[i] << ": no catalog\n";
            return 2;
        }
        for (const forms::AccessKeyClash& clash : forms::accessKeyClashes(words->layout())) {
            std::cerr << argv[i] << ": Alt+" << clash.letter << " would press both " << clash.first
                      << " and " << clash.second << "\n";
            clashing = true;
        }
    }
    return clashing ? 1 : 0;
}
