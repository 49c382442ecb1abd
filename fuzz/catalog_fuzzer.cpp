// A catalog read from the fuzzer's bytes as from a .mo file on disk, which anyone may have put
// there: the read never leaves the bytes, and every message then reads as its English or as a
// translation with the same "%s" figures, which filling puts in once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_locales.h"
#include "window/catalog.h"
#include "window/messages.h"

namespace {

std::size_t figuresIn(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("%s"); at != std::string_view::npos;
         at = text.find("%s", at + 2)) {
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<korvo::Catalog> catalog = korvo::Catalog::fromMo(bytes);
    if (!catalog) {
        return 0;
    }
    for (const korvo::MessageRow& row : korvo::messages) {
        const std::string_view text = catalog->text(row.id);
        FUZZ_CHECK(!text.empty());
        FUZZ_CHECK(figuresIn(text) == figuresIn(row.english));
        if (figuresIn(text) == 1) {
            const std::string filled = catalog->filled(row.id, "\x01");
            FUZZ_CHECK(filled.size() == text.size() - 1 &&
                       filled.find('\x01') != std::string::npos);
        }
    }
    return 0;
}
