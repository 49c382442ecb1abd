#pragma once

// The player's locale in the browser: the first of navigator.languages that Intl knows, its
// numbers and the currency of its region, all from the browser's own locale data.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "market/locale.h"
#include "market/money.h"

namespace korvo {

class IntlLocale final : public market::Locale {
public:
    // Reads the browser's language; currencyText() then formats with it.
    static IntlLocale fromBrowser();

    // The language tag Intl resolved, and the ISO code of the currency written.
    const std::string& languageTag() const { return tag_; }
    const std::string& currencyCode() const { return currencyCode_; }

    // Intl.NumberFormat's standard currency form, given the amount as its exact decimal text:
    // rounded to the currency's decimals with a half going to the even neighbour, and an amount
    // that rounds to zero shows no minus.
    std::string currencyText(market::Money value) const override;
    std::string_view decimalSeparator() const override { return decimalSeparator_; }
    // The digits of the language's own numbering system: Devanagari under mr-IN.
    const std::array<std::string, 10>& digits() const override { return digits_; }

    // The text, surrounding white space ignored: an optional sign, the language's digits or
    // ASCII ones, its decimal separator, and its group separator only where it groups (de-DE
    // reads "1.500" as 1500 and refuses "1.5"). No exponent, infinity or NaN.
    std::optional<double> parseNumber(std::string_view text) const override;

    // The amount's exact decimal text, in ASCII: "-1234.5" for -1234.5.
    static std::string decimalText(market::Money value);

private:
    std::string tag_ = "en-US";
    std::string currencyCode_ = "USD";
    std::string decimalSeparator_ = ".";
    std::string groupSeparator_ = ",";
    std::size_t primaryGroupSize_ = 3;
    std::size_t secondaryGroupSize_ = 3;
    std::array<std::string, 10> digits_{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
};

}  // namespace korvo
