#pragma once

// A locale with fixed rules and no Qt, for tests. By default it writes money the en_US way
// ("$1,234.57", "($95.00)") with a decimal point; decimalComma() writes "1.234,57 €" and
// "-1.234,57 €" and reads numbers with a decimal comma.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "market/currency_format.h"
#include "market/locale.h"

namespace test_support {

class FixedLocale final : public market::Locale {
public:
    FixedLocale() : FixedLocale(".", enUsCurrency()) {}

    FixedLocale(std::string decimalSeparator, market::CurrencyFormat currency)
        : decimalSeparator_(std::move(decimalSeparator)), currency_(std::move(currency)) {}

    static FixedLocale decimalComma() {
        market::CurrencyFormat currency;
        currency.positiveSuffix = "\u00a0€";
        currency.negativePrefix = "-";
        currency.negativeSuffix = "\u00a0€";
        currency.decimalSeparator = ",";
        currency.groupSeparator = ".";
        return FixedLocale(",", currency);
    }

    std::string_view decimalSeparator() const override { return decimalSeparator_; }

    const market::CurrencyFormat& currencyFormat() const override { return currency_; }

    // The text without surrounding spaces, read whole by std::from_chars once the decimal
    // separator stands as a point: no grouping, no plus sign, and no infinity or NaN.
    std::optional<double> parseNumber(std::string_view text) const override {
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            return std::nullopt;
        }
        std::string number(text.substr(first, text.find_last_not_of(" \t") - first + 1));
        if (decimalSeparator_ != ".") {
            if (number.find('.') != std::string::npos) {
                return std::nullopt;
            }
            if (const auto at = number.find(decimalSeparator_); at != std::string::npos) {
                number.replace(at, decimalSeparator_.size(), ".");
            }
        }
        double value = 0;
        const char* end = number.data() + number.size();
        const auto [stop, error] = std::from_chars(number.data(), end, value);
        if (error != std::errc() || stop != end || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }

private:
    static market::CurrencyFormat enUsCurrency() {
        market::CurrencyFormat currency;
        currency.positivePrefix = "$";
        currency.negativePrefix = "($";
        currency.negativeSuffix = ")";
        return currency;
    }

    std::string decimalSeparator_;
    market::CurrencyFormat currency_;
};

}  // namespace test_support
