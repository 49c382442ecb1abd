#pragma once

// The arithmetic of the game, free of any window: quote prices and unit counts, the spread as
// text and back, the advice, and what a deal does to the cash and to the units held.

#include <optional>
#include <string>
#include <string_view>

#include "market/locale.h"
#include "market/money.h"
#include "market/spread_value.h"

namespace market {

enum class Advice { BuyAdvised, SellAdvised, NoAdvice };

// r times 95 plus 5, to the nearest ten-thousandth with a tie going to the even one: from 5 for
// r = 0 up to 100 for the largest r below 1. An r below 0 or a NaN counts as 0 and an r above 1
// as 1, so a price always lies between 5 and 100.
Money quotePrice(float r);

// The number in a unit box times 96, rounded down (toward minus infinity), plus 5: "10" gives
// 965 units. Empty when the text is not a number or the units leave the Money range.
std::optional<Money> quoteUnits(std::string_view text, const Locale& locale);

// The plain text of ask minus bid, exact for any two amounts.
std::string spreadText(Money ask, Money bid, const Locale& locale);

// The spread read back from its text; a text that does not read gives the empty spread.
SpreadValue parseSpread(std::string_view text, const Locale& locale);

// Buy above a spread of 1, Sell below it, neither at exactly 1; an empty spread counts as 0.
Advice adviceOf(const SpreadValue& spread);

// The cash change of a deal: price times units when the deal follows the advice, its negation
// otherwise. Empty when the product or its negation leaves the Money range, or the units are
// not whole.
std::optional<Money> dealCashDelta(bool follows, Money price, Money units);

// The cash after a deal; empty when the change or the new cash leaves the Money range.
std::optional<Money> settle(Money cash, bool follows, Money price, Money units);

// The units held after buying or selling; empty when the result leaves the counter range.
std::optional<Counter> addUnits(Counter inventory, Money units);
std::optional<Counter> removeUnits(Counter inventory, Money units);

}  // namespace market
