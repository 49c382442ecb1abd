#pragma once

// The player's locale in the browser: the first of navigator.languages that Intl knows, its
// numbers and the currency of its region, all from the browser's own locale data.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "market/locale.h"
#include "market/money.h"
#include "market/number_parse.h"

namespace korvo {

class IntlLocale final : public market::Locale {
public:
    // Reads the browser's language; currencyText() then formats with it.
    static IntlLocale fromBrowser();
    // The numbers of the language the tag names, for tests; its currency text is the browser's
    // language's still.
    static IntlLocale numbersOf(const std::string& tag);

    // The language tag Intl resolved, and the ISO code of the currency written.
    const std::string& languageTag() const { return tag_; }
    const std::string& currencyCode() const { return currencyCode_; }

    // Intl.NumberFormat's standard currency form, given the amount as its exact decimal text:
    // rounded to the currency's decimals with a half going to the even neighbour, and an amount
    // that rounds to zero shows no minus.
    std::string currencyText(market::Money value) const override;
    std::string_view decimalSeparator() const override { return symbols_.decimalSeparator; }
    // The digits of the language's own numbering system: Devanagari under mr-IN.
    const std::array<std::string, 10>& digits() const override { return symbols_.digits; }
    bool writesAsciiDigits() const override { return asciiDigits_; }

    // By the one rule of market/number_parse.h, on the language's symbols.
    std::optional<double> parseNumber(std::string_view text) const override;

    // The amount's exact decimal text, in ASCII: "-1234.5" for -1234.5.
    static std::string decimalText(market::Money value);

private:
    // From the page's description of the language: the browser's when tag is null.
    static IntlLocale described(const char* tag);

    std::string tag_ = "en-US";
    std::string currencyCode_ = "USD";
    market::NumberSymbols symbols_{".", ",", 3, 3};
    bool asciiDigits_ = true;
};

}  // namespace korvo
