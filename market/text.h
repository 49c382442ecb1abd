#pragma once

// The text forms of the game's values, and the two parses. Separators, digits and the currency
// form come from the locale.

#include <optional>
#include <string>
#include <string_view>

#include "market/locale.h"
#include "market/money.h"
#include "market/spread_value.h"

namespace market {

// A minus sign when negative, the whole digits without grouping, and only when there is a
// fraction the decimal separator with one to four digits, trailing zeros dropped: 965, 12.34,
// -0.5. The digits are the locale's own, so the spread line shows one numbering system: ٠٫٥
// under ar_EG. An empty spread gives the empty text.
std::string plainText(Money value, const Locale& locale);
std::string plainText(const SpreadValue& value, const Locale& locale);

// The amount in the locale's currency form, as the locale writes it.
std::string currencyText(Money value, const Locale& locale);

// The decimal digits, with a minus sign when negative.
std::string counterText(Counter value);

// The text read as a number in the locale. Empty when it is not one; an infinity and a NaN are
// not numbers here, whatever the locale accepts.
std::optional<double> parseNumber(std::string_view text, const Locale& locale);

// The text as an exact decimal: an optional minus sign, one or more digits, and optionally the
// locale's decimal separator followed by one to four digits. A digit is the locale's or an ASCII
// one, as a player types it. Leading and trailing zeros and a minus zero are accepted; spaces, a
// plus sign, grouping and an exponent are not. Empty when the text has another form or leaves
// the spread's range; a success is never the empty spread.
std::optional<SpreadValue> parseDecimal(std::string_view text, const Locale& locale);

}  // namespace market
