#pragma once

// The spread: empty, or an exact decimal number with four fractional digits. Its range is that
// of a difference of two Money values (twice Money's own), so the spread of any two prices is
// held exactly and no spread can overflow.

#include <compare>
#include <cstdint>

#include "market/money.h"

namespace market {

class SpreadValue {
public:
    // The empty spread.
    constexpr SpreadValue() = default;

    static constexpr SpreadValue of(Money value) { return difference(value, Money()); }

    static constexpr SpreadValue difference(Money a, Money b) {
        // Unsigned subtraction wraps modulo 2^64, and the true size of the difference is below
        // 2^64, so the wrapped result is that size exactly.
        const auto rawA = static_cast<std::uint64_t>(a.raw());
        const auto rawB = static_cast<std::uint64_t>(b.raw());
        return a < b ? fromParts(true, rawB - rawA) : fromParts(false, rawA - rawB);
    }

    // A sign and a size in ten-thousandths; zero is never negative.
    static constexpr SpreadValue fromParts(bool negative, std::uint64_t tenThousandths) {
        SpreadValue spread;
        spread.empty_ = false;
        spread.negative_ = negative && tenThousandths != 0;
        spread.magnitude_ = tenThousandths;
        return spread;
    }

    constexpr bool isEmpty() const { return empty_; }
    constexpr bool isNegative() const { return negative_; }
    // The size in ten-thousandths; 0 when empty.
    constexpr std::uint64_t magnitude() const { return magnitude_; }

    // Two spreads are equal when both are empty or both hold the same number.
    friend constexpr bool operator==(const SpreadValue&, const SpreadValue&) = default;

    // Against a number an empty spread counts as 0.
    friend constexpr std::strong_ordering operator<=>(const SpreadValue& spread, Money number) {
        const SpreadValue other = of(number);
        if (spread.negative_ != other.negative_) {
            return spread.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
        }
        return spread.negative_ ? other.magnitude_ <=> spread.magnitude_
                                : spread.magnitude_ <=> other.magnitude_;
    }
    friend constexpr bool operator==(const SpreadValue& spread, Money number) {
        return (spread <=> number) == 0;
    }

private:
    bool empty_ = true;
    bool negative_ = false;
    std::uint64_t magnitude_ = 0;
};

}  // namespace market
