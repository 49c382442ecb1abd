#pragma once

// Money: a fixed-point amount, a signed 64-bit count of ten-thousandths. Prices, unit counts and
// cash are all Money; unit counts hold whole numbers. Every operation that can leave the range
// returns an empty optional instead of a wrong value.

#include <cstdint>
#include <limits>
#include <optional>

namespace market {

// The game's small integers: units held and seconds left.
using Counter = std::int16_t;

class Money {
public:
    static constexpr std::int64_t rawPerUnit = 10'000;

    constexpr Money() = default;

    static constexpr Money fromRaw(std::int64_t raw) { return Money(raw); }
    static constexpr Money fromCounter(Counter value) { return Money(value * rawPerUnit); }
    // A whole amount written in code; a value out of range does not compile.
    static consteval Money whole(std::int64_t units) { return Money(units * rawPerUnit); }
    // The nearest ten-thousandth, a tie going to the even neighbour; empty for a value outside
    // the range, an infinity or a NaN.
    static std::optional<Money> fromReal(double value);

    static constexpr Money lowest() { return Money(std::numeric_limits<std::int64_t>::min()); }
    static constexpr Money highest() { return Money(std::numeric_limits<std::int64_t>::max()); }

    constexpr std::int64_t raw() const { return raw_; }
    constexpr bool isWhole() const { return raw_ % rawPerUnit == 0; }

    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}

    std::int64_t raw_ = 0;
};

// The nearest whole number, a tie going to the even neighbour; empty outside the counter range.
std::optional<Counter> toCounter(Money value);

std::optional<Money> plus(Money a, Money b);
std::optional<Money> minus(Money a, Money b);
// A price times a unit count. Empty when the units are not whole or the product leaves the range.
std::optional<Money> times(Money price, Money units);

}  // namespace market
