#pragma once

// Which buttons of a layout one Alt+letter would reach: a button answers the letter its caption
// marks and its row's fixed access key, and two buttons that answer one letter make that press
// ambiguous, so that it presses neither.

#include <string_view>
#include <vector>

#include "forms/layout.h"

namespace forms {

struct AccessKeyClash {
    char letter;             // upper case
    std::string_view first;  // the two buttons' names, in table order
    std::string_view second;
};

// Every letter that two buttons answer, once for each pair; letters compare without case.
std::vector<AccessKeyClash> accessKeyClashes(const Layout& layout);

}  // namespace forms
