#pragma once

// The locales every fuzz input is tried in: the C locale, and ICU's locales for regions whose
// number and money forms differ most (a decimal point and a decimal comma, a narrow space and an
// apostrophe as group separators, grouping by twos, Arabic-Indic, Devanagari and Persian digits,
// right-to-left marks, a currency without decimals).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "market/locale.h"
#include "market/money.h"

namespace fuzz {

std::span<const market::Locale* const> locales();

// The Money values an input makes, eight bytes to a value; bytes left over make none.
std::vector<market::Money> moneyValues(const std::uint8_t* data, std::size_t size);

// The text with each of the locale's digits written as the ASCII digit of the same value.
std::string withAsciiDigits(std::string_view text, const market::Locale& locale);

// Stops the process with a message that libFuzzer reports as a crash, with the input saved.
[[noreturn]] void broken(const char* what);

}  // namespace fuzz

#define FUZZ_CHECK(condition)                      \
    do {                                           \
        if (!(condition)) {                        \
            ::fuzz::broken("failed: " #condition); \
        }                                          \
    } while (false)
