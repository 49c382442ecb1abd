#pragma once

// The locales every fuzz input is tried in: the fixed test locales, with a decimal point and with
// a decimal comma, and Qt's locales for a few regions whose number forms differ most (grouping
// by twos, a space as group separator, Arabic digits and separator).

#include <span>

#include "market/locale.h"

namespace fuzz {

std::span<const market::Locale* const> locales();

// Stops the process with a message that libFuzzer reports as a crash, with the input saved.
[[noreturn]] void broken(const char* what);

}  // namespace fuzz

#define FUZZ_CHECK(condition)                      \
    do {                                           \
        if (!(condition)) {                        \
            ::fuzz::broken("failed: " #condition); \
        }                                          \
    } while (false)
