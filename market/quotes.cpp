#include "market/quotes.h"

#include <algorithm>
#include <cmath>

#include "market/text.h"

namespace market {

Money quotePrice(float r) {
    const float inRange = r >= 0.0f ? std::min(r, 1.0f) : 0.0f;
    // Exact in double (a float times 95 needs 31 bits), so a tie in the rounding is a true tie.
    const double price = static_cast<double>(inRange) * 95.0 + 5.0;
    return *Money::fromReal(price);
}

std::optional<Money> quoteUnits(std::string_view text, const Locale& locale) {
    const std::optional<double> number = parseNumber(text, locale);
    if (!number) {
        return std::nullopt;
    }
    // Adding 5 is exact for every product that can still give a Money, and the range check in
    // the conversion catches the rest, an infinite product included.
    return Money::fromReal(std::floor(*number * 96.0) + 5.0);
}

std::string spreadText(Money ask, Money bid, const Locale& locale) {
    return plainText(SpreadValue::difference(ask, bid), locale);
}

SpreadValue parseSpread(std::string_view text, const Locale& locale) {
    return parseDecimal(text, locale).value_or(SpreadValue());
}

Advice adviceOf(const SpreadValue& spread) {
    constexpr Money one = Money::whole(1);
    if (spread > one) {
        return Advice::BuyAdvised;
    }
    if (spread < one) {
        return Advice::SellAdvised;
    }
    return Advice::NoAdvice;
}

std::optional<Money> dealCashDelta(bool follows, Money price, Money units) {
    const std::optional<Money> value = times(price, units);
    if (!value || follows) {
        return value;
    }
    return minus(Money(), *value);
}

std::optional<Money> settle(Money cash, bool follows, Money price, Money units) {
    const std::optional<Money> change = dealCashDelta(follows, price, units);
    if (!change) {
        return std::nullopt;
    }
    return plus(cash, *change);
}

std::optional<Counter> addUnits(Counter inventory, Money units) {
    const std::optional<Money> held = plus(Money::fromCounter(inventory), units);
    if (!held) {
        return std::nullopt;
    }
    return toCounter(*held);
}

std::optional<Counter> removeUnits(Counter inventory, Money units) {
    const std::optional<Money> held = minus(Money::fromCounter(inventory), units);
    if (!held) {
        return std::nullopt;
    }
    return toCounter(*held);
}

}  // namespace market
