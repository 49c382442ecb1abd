#pragma once

// The text forms of the game's values, and the two parses. Separators come from the locale.

#include <optional>
#include <string>
#include <string_view>

#include "market/currency_format.h"
#include "market/locale.h"
#include "market/money.h"
#include "market/spread_value.h"

namespace market {

// A minus sign when negative, the whole digits without grouping, and only when there is a
// fraction the decimal separator with one to four digits, trailing zeros dropped: 965, 12.34,
// -0.5. An empty spread gives the empty text.
std::string plainText(Money value, const Locale& locale);
std::string plainText(const SpreadValue& value, const Locale& locale);

// The amount in the locale's currency form, rounded to its currency decimals with a half going
// away from zero. The digits are written from the stored integer, so every amount shows its
// true digits. An amount below zero takes the negative pattern even when it rounds to zero.
std::string currencyText(Money value, const Locale& locale);
std::string currencyText(Money value, const CurrencyFormat& format);

// The decimal digits, with a minus sign when negative.
std::string counterText(Counter value);

// The text read as a number in the locale. Empty when it is not one; an infinity and a NaN are
// not numbers here, whatever the locale accepts.
std::optional<double> parseNumber(std::string_view text, const Locale& locale);

// The text as an exact decimal: an optional minus sign, one or more digits, and optionally the
// locale's decimal separator followed by one to four digits. Leading and trailing zeros and a
// minus zero are accepted; spaces, a plus sign, grouping and an exponent are not. Empty when
// the text has another form or leaves the spread's range; a success is never the empty spread.
std::optional<SpreadValue> parseDecimal(std::string_view text, const Locale& locale);

}  // namespace market
