/*
 * Checks amounts held as whole ten-thousandths in a signed 64-bit integer: converting reals and
 * counters, and plus, minus and times up to the range ends. Conversion from reals is tested twice,
 * against a hand-written table and then against a 128-bit integer calculation of the same answer.
 * Operations that can leave the range return an optional, so a result that wrapped or was clamped
 * fails like any other mismatch.
 */
#include "market/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "tests/market/printers.h"

namespace {

using market::Counter;
using market::Money;

constexpr std::int64_t maxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minRaw = std::numeric_limits<std::int64_t>::min();

// Returns an optional so the expected columns can hold amounts and std::nullopt side by side; the
// number counts ten-thousandths, so raw(15'000) is 1.5.
std::optional<Money> raw(std::int64_t value) {
    return Money::fromRaw(value);
}

TEST(Money, RealValuesRoundToTheNearestTenThousandthWithTiesToEven) {
    struct Row {
        double real;
        std::optional<Money> expected;
    };
    // 13.90625 is 139062.5 ten-thousandths and goes down to the even 139062, while 0.09375 is
    // 937.5 and goes up to the even 938.
    const Row rows[] = {
        {0.0, Money()},
        {-0.0, Money()},
        {1.5, raw(15'000)},
        {-95.0, Money::whole(-95)},
        // Exact binary halves: the even neighbour wins, on either side of zero.
        {13.90625, raw(139'062)},
        {-13.90625, raw(-139'062)},
        {0.03125, raw(312)},
        {0.09375, raw(938)},
        // Decimal halves that a double cannot hold: the stored value lies just above or below
        // the half, and the product with 10^4 rounds onto it. The exact value decides.
        {0.00005, raw(1)},
        {0.00035, raw(3)},
        {13.00015, raw(130'001)},
        {99.00005, raw(990'001)},
        {12345678.00055, raw(123'456'780'005)},
        {1e-300, Money()},
        {-1e-300, Money()},
        {0.000049999, Money()},
        // Whole values keep every digit up to the range end, where x * 1e4 would not.
        {123'456'789'012'345.0, raw(1'234'567'890'123'450'000)},
        {900'719'925'474'099.0, raw(9'007'199'254'740'990'000)},
        {922'337'203'685'477.0, raw(9'223'372'036'854'770'000)},
        {-922'337'203'685'477.0, raw(-9'223'372'036'854'770'000)},
        // At the range ends the spacing of doubles is 1/8.
        {922'337'203'685'477.5, raw(9'223'372'036'854'775'000)},
        {-922'337'203'685'477.5, raw(-9'223'372'036'854'775'000)},
        {922'337'203'685'477.625, std::nullopt},
        {-922'337'203'685'477.625, std::nullopt},
        {922'337'203'685'478.0, std::nullopt},
        {-922'337'203'685'478.0, std::nullopt},
        {1e19, std::nullopt},
        {-1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Money::fromReal(row.real), row.expected) << "real " << row.real;
    }
}

// A second way to the exact answer, in 128-bit integers: the double is m * 2^e exactly, so
// x * 10^4 = m * 10^4 * 2^e, and the bits shifted out say how it rounds.
__extension__ typedef unsigned __int128 Wide;

// Expects a finite x. Takes |x| apart into an integer and a power of two, rounds the scaled
// integer, and puts the sign back at the end, so ties behave alike on both sides of zero. For
// 0.03125, m is 2^52 and shift is 57; the quotient is 312 with exactly a half left over, and since
// 312 is even it stays.
std::optional<std::int64_t> exactTenThousandths(double x) {
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(x), &exponent);
    // The mantissa is zero or in [0.5, 1) and a double carries 53 significant bits, so scaling by
    // 2^53 gives an integer with nothing cut off.
    const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int shift = 53 - exponent;  // |x| = m / 2^shift
    // m is below 2^53 and 10'000 is below 2^14, so the product stays below 2^67: too wide for 64
    // bits, easy for 128.
    const Wide scaled = static_cast<Wide>(m) * 10'000;
    // Keeps its zero when shift is 100 or more: the value is then below 2^-33, nowhere near a
    // half, and shifting a 128-bit integer by 128 or more would be undefined.
    Wide quotient = 0;
    if (shift <= 0) {
        quotient = scaled << -shift;
    } else if (shift < 100) {
        quotient = scaled >> shift;
        const Wide rest = scaled - (quotient << shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        if (rest > half || (rest == half && (quotient & 1) != 0)) {
            ++quotient;
        }
    }
    // The limit is tested after rounding, and the negative side reaches one step further: 2^63
    // against 2^63 - 1.
    const Wide limit = x < 0 ? static_cast<Wide>(maxRaw) + 1 : static_cast<Wide>(maxRaw);
    if (quotient > limit) {
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(quotient);
    // Subtracting from zero in unsigned arithmetic lets a size of 2^63 become the lowest raw
    // value, where negating a signed number would overflow.
    return x < 0 ? static_cast<std::int64_t>(0 - size) : static_cast<std::int64_t>(size);
}

TEST(Money, RealValuesAgreeWithExactIntegerRounding) {
    std::mt19937_64 engine(20'240'601);
    std::uniform_real_distribution<double> fraction(-1.0, 1.0);
    // The range ends near 9.22 * 10^14, so the top decade also produces values that must be
    // refused.
    std::uniform_int_distribution<int> decade(-5, 15);
    for (int i = 0; i < 200'000; ++i) {
        // Values of every size, and values a hair from a decimal half.
        double x = fraction(engine) * std::pow(10.0, decade(engine));
        if (i % 2 == 1) {
            // 13.00012 becomes (130001 + 0.5) / 10^4, that is 13.00015; the division rounds to a
            // double, which may land on either side of the true half.
            x = (std::round(x * 1e4) + 0.5) / 1e4;
        }
        const std::optional<std::int64_t> expected = exactTenThousandths(x);
        const std::optional<Money> got = Money::fromReal(x);
        ASSERT_EQ(got.has_value(), expected.has_value()) << "real " << x;
        if (got) {
            ASSERT_EQ(got->raw(), *expected) << "real " << x;
        }
    }
}

// The range is judged after rounding: 32767.4999 goes to 32767 and fits, 32767.5 goes to 32768 and
// does not, yet -32768.5 still fits because it goes to -32768.
TEST(Money, ToCounterRoundsToTheNearestWholeAndFailsOutsideTheCounterRange) {
    struct Row {
        Money value;
        std::optional<Counter> expected;
    };
    const Row rows[] = {
        {Money::whole(32'767), 32'767},
        {Money::whole(-32'768), -32'768},
        {Money::whole(32'768), std::nullopt},
        {Money::whole(-32'769), std::nullopt},
        {Money::fromRaw(327'674'999), 32'767},
        {Money::fromRaw(327'675'000), std::nullopt},  // the half rounds to the even 32768
        {Money::fromRaw(-327'685'000), -32'768},      // the half rounds to the even -32768
        {Money::fromRaw(-327'685'001), std::nullopt},
        {Money::fromRaw(5'000), 0},
        {Money::fromRaw(15'000), 2},
        {Money::fromRaw(25'000), 2},
        {Money::fromRaw(-5'000), 0},
        {Money::fromRaw(-15'000), -2},
        {Money::fromRaw(4'999), 0},
        {Money::fromRaw(5'001), 1},
        {Money::fromRaw(-5'001), -1},
        {Money(), 0},
        {Money::highest(), std::nullopt},
        {Money::lowest(), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::toCounter(row.value), row.expected) << "raw " << row.value.raw();
    }
}

TEST(Money, CountersConvertExactly) {
    for (const Counter counter :
         {Counter{0}, Counter{1}, Counter{-1}, Counter{32'767}, Counter{-32'768}}) {
        const Money money = Money::fromCounter(counter);
        EXPECT_EQ(money.raw(), counter * std::int64_t{10'000});
        EXPECT_EQ(market::toCounter(money), counter);
    }
}

// times takes an amount and a whole count: 13.9062 times 965 is 139062 * 965 = 134194830 raw, with
// nothing to round. A second factor with a fraction, such as 1.5, is refused even where the
// product would be exact.
TEST(Money, ArithmeticIsExactOrFails) {
    using Operation = std::optional<Money> (*)(Money, Money);
    struct Row {
        const char* what;
        Operation operation;
        Money a;
        Money b;
        std::optional<Money> expected;
    };
    const Money tick = Money::fromRaw(1);
    // Sums and differences one tick past either end are refused; zero minus the lowest also fails,
    // because the negative side is one tick longer than the positive.
    const Row rows[] = {
        {"plus", market::plus, Money::fromRaw(139'062), Money::fromRaw(1), raw(139'063)},
        {"plus", market::plus, Money::highest(), Money(), Money::highest()},
        {"plus", market::plus, Money::highest(), tick, std::nullopt},
        {"plus", market::plus, Money::lowest(), Money::fromRaw(-1), std::nullopt},
        {"plus", market::plus, Money::highest(), Money::lowest(), raw(-1)},
        {"minus", market::minus, Money::whole(5), Money::whole(100), Money::whole(-95)},
        {"minus", market::minus, Money::lowest(), tick, std::nullopt},
        {"minus", market::minus, Money::highest(), Money::fromRaw(-1), std::nullopt},
        {"minus", market::minus, Money(), Money::lowest(), std::nullopt},
        {"minus", market::minus, Money(), Money::highest(), raw(minRaw + 1)},
        {"times", market::times, Money::fromRaw(139'062), Money::whole(965), raw(134'194'830)},
        {"times", market::times, Money::whole(100), Money::whole(-91), Money::whole(-9'100)},
        {"times", market::times, Money::whole(-5), Money::whole(-91), Money::whole(455)},
        // Far beyond where raw times raw over 10^4 would overflow, the product is still exact.
        {"times", market::times, Money::whole(100), Money::whole(1'000'000'000),
         Money::whole(100'000'000'000)},
        {"times", market::times, Money::whole(100), Money::whole(9'223'372'036'854),
         Money::whole(922'337'203'685'400)},
        {"times", market::times, Money::whole(100), Money::whole(9'223'372'036'855), std::nullopt},
        {"times", market::times, Money::highest(), Money::whole(1), Money::highest()},
        {"times", market::times, Money::highest(), Money::whole(2), std::nullopt},
        {"times", market::times, Money::lowest(), Money::whole(1), Money::lowest()},
        {"times", market::times, Money::lowest(), Money::whole(-1), std::nullopt},
        {"times", market::times, Money::highest(), Money(), Money()},
        {"times", market::times, Money(), Money::whole(922'337'203'685'477), Money()},
        {"times", market::times, Money::whole(10), Money::fromRaw(15'000), std::nullopt},
        {"times", market::times, Money::whole(10), Money::fromRaw(-1), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.operation(row.a, row.b), row.expected)
            << row.what << "(" << row.a.raw() << ", " << row.b.raw() << ")";
    }
}

}  // namespace
