#pragma once

// The locale services the market rules need, and nothing more. The game's real one is built on
// ICU's locale data (locale/); a browser build implements the same services on the browser's own.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "market/money.h"

namespace market {

// Whether the digits are the ASCII ones, zero to nine.
inline bool areAsciiDigits(const std::array<std::string, 10>& digits) {
    for (std::size_t digit = 0; digit < digits.size(); ++digit) {
        if (digits[digit].size() != 1 || digits[digit][0] != static_cast<char>('0' + digit)) {
            return false;
        }
    }
    return true;
}

class Locale {
public:
    virtual ~Locale() = default;

    // The amount in the locale's standard currency form, exact for every Money value.
    virtual std::string currencyText(Money value) const = 0;

    // The separator of plain text and of the decimal parse (UTF-8).
    virtual std::string_view decimalSeparator() const = 0;

    // The locale's digits zero to nine (UTF-8), for plain text and the decimal parse.
    virtual const std::array<std::string, 10>& digits() const = 0;

    // Whether digits() are the ASCII ones, as in most locales: the plain text and the decimal
    // parse, made several times a beat, then take a byte a digit. A locale that knows its digits
    // for good answers without looking at them again.
    virtual bool writesAsciiDigits() const { return areAsciiDigits(digits()); }

    // The text read as a number in the locale; empty when it is not one.
    virtual std::optional<double> parseNumber(std::string_view text) const = 0;
};

}  // namespace market
