#include "forms/access_keys.h"

#include <array>

namespace forms {

namespace {

// The letters a button answers, the caption's first; 0 where it has none. A caption that marks
// the fixed key answers it once.
std::array<char32_t, 2> keysOf(const ControlRow& row) {
    const char32_t marked = upperLetter(accessKeyOf(row.text));
    const char32_t fixed = upperLetter(static_cast<unsigned char>(row.fixedAccessKey));
    return {marked, fixed == marked ? U'\0' : fixed};
}

}  // namespace

std::vector<AccessKeyClash> accessKeyClashes(const Layout& layout) {
    std::vector<AccessKeyClash> clashes;
    const std::span<const ControlRow> rows = layout.controls;
    for (std::size_t a = 0; a < rows.size(); ++a) {
        if (rows[a].kind != ControlKind::Button) {
            continue;
        }
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            if (rows[b].kind != ControlKind::Button) {
                continue;
            }
            for (const char32_t letter : keysOf(rows[a])) {
                const std::array<char32_t, 2> other = keysOf(rows[b]);
                if (letter != 0 && (letter == other[0] || letter == other[1])) {
                    clashes.push_back({letter, rows[a].name, rows[b].name});
                }
            }
        }
    }
    return clashes;
}

}  // namespace forms
