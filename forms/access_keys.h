#pragma once

// Which buttons of a layout one Alt+letter would reach: a button answers the letter its caption
// marks and its row's fixed access key. Two buttons that answer one letter leave the press to the
// backend (Qt presses neither, the others the first they find), so a window must have none.

#include <string_view>
#include <vector>

#include "forms/layout.h"

namespace forms {

struct AccessKeyClash {
    char32_t letter;         // upper case
    std::string_view first;  // the two buttons' names, in table order
    std::string_view second;
};

// Every letter that two buttons answer, once for each pair; letters compare without case.
std::vector<AccessKeyClash> accessKeyClashes(const Layout& layout);

}  // namespace forms
