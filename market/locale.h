#pragma once

// The locale services the market rules need, and nothing more. The game's real one is built on
// the user's locale by the Qt side; tests may hand in a fixed one.

#include <optional>
#include <string_view>

#include "market/currency_format.h"

namespace market {

class Locale {
public:
    virtual ~Locale() = default;

    // The separator of plain text and of the decimal parse (UTF-8).
    virtual std::string_view decimalSeparator() const = 0;

    virtual const CurrencyFormat& currencyFormat() const = 0;

    // The text read as a number in the locale; empty when it is not one.
    virtual std::optional<double> parseNumber(std::string_view text) const = 0;
};

}  // namespace market
