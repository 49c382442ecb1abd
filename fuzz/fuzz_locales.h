#pragma once

// The locales the fuzz inputs are tried in: the C locale, and ICU's locales for regions whose
// number and money forms differ most (a decimal point and a decimal comma, a narrow space and an
// apostrophe as group separators, grouping by twos, Arabic-Indic, Devanagari and Persian digits,
// right-to-left marks, a currency without decimals). An input's first byte picks its one locale,
// so the fuzzer learns which bytes matter in which locale and each execution forms one locale's
// texts; the locales and their ICU parts are built once for the process, before the first input.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "locale/icu_locale.h"
#include "market/locale.h"
#include "market/money.h"

namespace fuzz {

// One input: the locale its first byte picks, and the bytes after it.
struct Input {
    const korvo::IcuLocale& locale;
    const std::uint8_t* data;
    std::size_t size;

    std::string_view text() const { return {reinterpret_cast<const char*>(data), size}; }
};

// Empty for the empty input, which picks no locale.
std::optional<Input> inputOf(const std::uint8_t* data, std::size_t size);

// The Money values the bytes make, eight bytes to a value; bytes left over make none.
std::vector<market::Money> moneyValues(const std::uint8_t* data, std::size_t size);

// The text with each of the locale's digits written as the ASCII digit of the same value.
std::string withAsciiDigits(std::string_view text, const market::Locale& locale);

// The text with each ASCII digit written as the locale's digit of the same value.
std::string withLocaleDigits(std::string_view text, const market::Locale& locale);

// Stops the process with a message that libFuzzer reports as a crash, with the input saved.
[[noreturn]] void broken(const char* what);

}  // namespace fuzz

#define FUZZ_CHECK(condition)                      \
    do {                                           \
        if (!(condition)) {                        \
            ::fuzz::broken("failed: " #condition); \
        }                                          \
    } while (false)
