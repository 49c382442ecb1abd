#include "market/money.h"

#include <cmath>

namespace market {

namespace {

// The fraction's value times 10^4, rounded to the nearest integer with a tie going to the even
// one, for |fraction| < 1. The product is rounded once in double, and only a product that lands
// exactly on a half can have been moved there from either side of it; fma recovers that
// rounding error exactly, so the true value decides.
std::int64_t nearestTenThousandths(double fraction) {
    const double product = fraction * static_cast<double>(Money::rawPerUnit);
    const double below = std::floor(product);
    const double above = below + 1.0;
    const double offset = product - below;
    if (offset != 0.5) {
        return static_cast<std::int64_t>(offset > 0.5 ? above : below);
    }
    const double roundingError =
        std::fma(fraction, static_cast<double>(Money::rawPerUnit), -product);
    if (roundingError > 0.0 || (roundingError == 0.0 && std::fmod(below, 2.0) != 0.0)) {
        return static_cast<std::int64_t>(above);
    }
    return static_cast<std::int64_t>(below);
}

}  // namespace

std::optional<Money> Money::fromReal(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // The whole part is range-checked while it is still a double, since converting a double
    // that does not fit is undefined. It then converts exactly (it is below 2^53), so a whole
    // value keeps every digit; only the fraction is scaled in floating point.
    constexpr auto largestWhole = static_cast<double>(highest().raw() / rawPerUnit);
    const double wholePart = std::trunc(value);
    if (wholePart > largestWhole || wholePart < -largestWhole) {
        return std::nullopt;
    }
    const std::int64_t fractionRaw = nearestTenThousandths(value - wholePart);
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(wholePart), rawPerUnit, &raw) ||
        __builtin_add_overflow(raw, fractionRaw, &raw)) {
        return std::nullopt;
    }
    return Money(raw);
}

std::optional<Counter> toCounter(Money value) {
    std::int64_t whole = value.raw() / Money::rawPerUnit;
    const std::int64_t rest = value.raw() % Money::rawPerUnit;
    const std::int64_t restSize = rest < 0 ? -rest : rest;
    constexpr std::int64_t half = Money::rawPerUnit / 2;
    if (restSize > half || (restSize == half && whole % 2 != 0)) {
        whole += rest < 0 ? -1 : 1;
    }
    if (whole < std::numeric_limits<Counter>::min() ||
        whole > std::numeric_limits<Counter>::max()) {
        return std::nullopt;
    }
    return static_cast<Counter>(whole);
}

std::optional<Money> plus(Money a, Money b) {
    std::int64_t raw = 0;
    if (__builtin_add_overflow(a.raw(), b.raw(), &raw)) {
        return std::nullopt;
    }
    return Money::fromRaw(raw);
}

std::optional<Money> minus(Money a, Money b) {
    std::int64_t raw = 0;
    if (__builtin_sub_overflow(a.raw(), b.raw(), &raw)) {
        return std::nullopt;
    }
    return Money::fromRaw(raw);
}

// The raw price times the whole unit count: multiplying the two raw values and dividing by 10^4
// afterwards would overflow long before the true product leaves the range.
std::optional<Money> times(Money price, Money units) {
    if (!units.isWhole()) {
        return std::nullopt;
    }
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(price.raw(), units.raw() / Money::rawPerUnit, &raw)) {
        return std::nullopt;
    }
    return Money::fromRaw(raw);
}

}  // namespace market
