/*
 * Follows a trade from its inputs to its result: a random number becomes a price, typed text
 * becomes units, two prices make a spread that is written as text and read back, the spread yields
 * advice, and the deal then changes cash and inventory. Amounts are exact ten-thousandths, so
 * results are compared without a tolerance. Results that do not fit come back as std::nullopt,
 * while a spread text that does not read comes back as an empty spread.
 */
#include "market/quotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "market/game_state.h"
#include "tests/market/printers.h"
#include "tests/support/fixed_locale.h"

namespace {

using market::Advice;
using market::Counter;
using market::Money;
using market::SpreadValue;
using test_support::FixedLocale;

const FixedLocale point;
const FixedLocale comma = FixedLocale::decimalComma();

// Equals 1 - 2^-24; its price is 99.9999943..., which rounds to a full 100.
constexpr float largestBelowOne = 0x1.fffffep-1f;

// The price is 5 + 95r: for 3/32 that is 139062.5 ten-thousandths, which goes to the even 139062,
// and for 5/32 it is 198437.5, which goes to 198438. An r below 0 counts as 0, one above 1 as 1,
// and NaN gives the lowest price.
TEST(QuotePrice, LiesBetweenFiveAndAHundredAndRoundsTiesToEven) {
    struct Row {
        float r;
        Money expected;
    };
    const Row rows[] = {
        {0.0f, Money::whole(5)},
        {largestBelowOne, Money::whole(100)},
        {0.5f, Money::fromRaw(525'000)},
        {3.0f / 32.0f, Money::fromRaw(139'062)},  // 13.90625, a tie
        {5.0f / 32.0f, Money::fromRaw(198'438)},  // 19.84375, a tie
        {0x1p-24f, Money::whole(5)},              // 5.0000056...
        {0x1p-14f, Money::fromRaw(50'058)},       // 5.0057983...
        {-0.5f, Money::whole(5)},
        {1.0f, Money::whole(100)},
        {std::numeric_limits<float>::infinity(), Money::whole(100)},
        {std::numeric_limits<float>::quiet_NaN(), Money::whole(5)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::quotePrice(row.r), row.expected) << "r " << row.r;
    }
}

// Every value the random source can give is k / 2^24. The exact price is then
// 5 + 95k / 2^24, and its nearest ten-thousandth (a tie to the even one) is found in integers.
TEST(QuotePrice, IsTheExactlyRoundedPriceForEveryRandomValue) {
    constexpr std::int64_t steps = std::int64_t{1} << 24;
    for (std::int64_t k = 0; k < steps; ++k) {
        // Holds the exact price in ten-thousandths times 2^24. It stays below 100 * 2^24 * 10^4,
        // about 1.7 * 10^13, so 64 bits are ample, and since nothing is negative, division and
        // remainder round down.
        const std::int64_t scaled = (5 * steps + 95 * k) * Money::rawPerUnit;
        std::int64_t expected = scaled / steps;
        const std::int64_t rest = scaled % steps;
        if (2 * rest > steps || (2 * rest == steps && expected % 2 != 0)) {
            ++expected;
        }
        // Both casts and the division are exact: a float holds integers up to 2^24 without loss,
        // and dividing by a power of two changes just the exponent.
        const float r = static_cast<float>(k) / static_cast<float>(steps);
        ASSERT_EQ(market::quotePrice(r).raw(), expected) << "k " << k;
    }
}

TEST(QuoteUnits, IsTheNumberTimes96RoundedDownPlusFive) {
    struct Row {
        const char* text;
        const FixedLocale* locale;
        std::optional<Money> expected;
    };
    // At the top, 9607679205057 * 96 + 5 is exactly 922337203685477, the largest whole amount, and
    // one more adds 96 and no longer fits. At the bottom, -9607679205057.1 * 96 is
    // -922337203685481.6, which rounds down to -922337203685482, and the 5 brings it back to
    // -922337203685477; so the range has to be judged on the final sum, not on the product.
    const Row rows[] = {
        {"10", &point, Money::whole(965)},
        {"0", &point, Money::whole(5)},
        {"1", &point, Money::whole(101)},
        {"0.5", &point, Money::whole(53)},
        {"-1", &point, Money::whole(-91)},
        {"0,5", &comma, Money::whole(53)},
        {" 10 ", &point, Money::whole(965)},
        {"0.01", &point, Money::whole(5)},   // 0.96 rounds down to 0
        {"-0.01", &point, Money::whole(4)},  // -0.96 rounds down to -1
        {"-0.5", &point, Money::whole(-43)},
        {"100", &point, Money::whole(9'605)},
        // The largest unit counts there are, on either side.
        {"9607679205057", &point, Money::whole(922'337'203'685'477)},
        {"-9607679205057.1", &point, Money::whole(-922'337'203'685'477)},
        {"9607679205058", &point, std::nullopt},
        {"-9607679205058", &point, std::nullopt},
        {"99999999999999999999999999999999", &point, std::nullopt},
        {"-99999999999999999999999999999999", &point, std::nullopt},
        {"1e2", &point, std::nullopt},
        {"", &point, std::nullopt},
        {"ten", &point, std::nullopt},
        {"0.5", &comma, std::nullopt},
        {"inf", &point, std::nullopt},
        {"nan", &point, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::quoteUnits(row.text, *row.locale), row.expected)
            << '"' << row.text << '"';
    }
}

TEST(Spread, IsWrittenAsPlainTextAndReadsBackToTheDifference) {
    struct Row {
        Money ask;
        Money bid;
        const char* withPoint;
        const char* withComma;
    };
    // The widest spread is 2^64 - 1 ten-thousandths, about twice what a signed 64-bit amount can
    // reach, so it needs a sign kept apart from an unsigned magnitude.
    const Row rows[] = {
        {Money::fromRaw(139'062), Money::fromRaw(129'062), "1", "1"},
        {Money::fromRaw(139'063), Money::fromRaw(129'062), "1.0001", "1,0001"},
        {Money::fromRaw(139'061), Money::fromRaw(129'062), "0.9999", "0,9999"},
        {Money::whole(5), Money::whole(100), "-95", "-95"},
        {Money::whole(100), Money::whole(5), "95", "95"},
        {Money(), Money(), "0", "0"},
        {Money::whole(5), Money::fromRaw(50'001), "-0.0001", "-0,0001"},
        // The spread of any two amounts is exact, even where Money itself would overflow.
        {Money::highest(), Money::lowest(), "1844674407370955.1615", "1844674407370955,1615"},
        {Money::lowest(), Money::highest(), "-1844674407370955.1615", "-1844674407370955,1615"},
    };
    for (const Row& row : rows) {
        const SpreadValue difference = SpreadValue::difference(row.ask, row.bid);
        EXPECT_EQ(market::spreadText(row.ask, row.bid, point), row.withPoint);
        EXPECT_EQ(market::spreadText(row.ask, row.bid, comma), row.withComma);
        EXPECT_EQ(market::parseSpread(row.withPoint, point), difference) << row.withPoint;
        EXPECT_EQ(market::parseSpread(row.withComma, comma), difference) << row.withComma;
    }
}

// Reading uses the comma locale, so 1.5 is refused for its point; the last text is one
// ten-thousandth above the largest magnitude and is refused rather than wrapped.
TEST(Spread, ThatDoesNotReadIsEmpty) {
    for (const char* text : {"", " 1", "1.5", "abc", "1,0001.5", "1844674407370955,1616"}) {
        EXPECT_TRUE(market::parseSpread(text, comma).isEmpty()) << '"' << text << '"';
    }
}

// Two kinds of comparison meet here: against a Money an empty spread behaves as zero, while
// against another SpreadValue it stays distinct from a spread that holds zero.
TEST(Spread, ComparesWithNumbersAndAnEmptySpreadCountsAsZero) {
    const Money one = Money::whole(1);
    const SpreadValue empty;
    EXPECT_LT(empty, one);
    EXPECT_FALSE(empty > one);
    EXPECT_EQ(empty, Money());
    EXPECT_GT(empty, Money::fromRaw(-1));
    EXPECT_NE(empty, SpreadValue::of(Money())) << "an empty spread is no number";

    // These spreads lie outside the Money range, so a comparison cannot narrow the spread to a
    // Money first.
    const SpreadValue widest = SpreadValue::difference(Money::highest(), Money::lowest());
    EXPECT_GT(widest, Money::highest());
    EXPECT_LT(SpreadValue::difference(Money::lowest(), Money::highest()), Money::lowest());
    EXPECT_EQ(SpreadValue::of(Money::lowest()), Money::lowest());
    // With two negatives the greater magnitude is the smaller value: -2 is below -1 although 20000
    // is above 10000.
    EXPECT_LT(SpreadValue::of(Money::whole(-2)), Money::whole(-1));
    EXPECT_GT(SpreadValue::of(Money::whole(-1)), Money::whole(-2));
    EXPECT_EQ(SpreadValue::fromParts(true, 0), SpreadValue::of(Money())) << "no minus zero";
}

// Above 1 means buy, below 1 means sell, and exactly 1 gives no advice: raw 10001 buys, 9999
// sells. An empty spread counts as zero and so advises selling.
TEST(Advice, IsStrictOnBothSidesOfOne) {
    struct Row {
        SpreadValue spread;
        Advice expected;
    };
    const Row rows[] = {
        {SpreadValue::of(Money::whole(1)), Advice::NoAdvice},
        {SpreadValue::of(Money::fromRaw(10'001)), Advice::BuyAdvised},
        {SpreadValue::of(Money::fromRaw(9'999)), Advice::SellAdvised},
        {SpreadValue::of(Money::whole(-95)), Advice::SellAdvised},
        {SpreadValue::of(Money()), Advice::SellAdvised},
        {SpreadValue(), Advice::SellAdvised},
        {SpreadValue::difference(Money::highest(), Money::lowest()), Advice::BuyAdvised},
        {SpreadValue::difference(Money::lowest(), Money::highest()), Advice::SellAdvised},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::adviceOf(row.spread), row.expected) << testing::PrintToString(row.spread);
    }
}

// The value is price times units, added when the deal follows the advice and taken away when it
// does not: 13.9062 * 965 is 13419.483, raw 134194830. Negative units turn both directions round.
TEST(Deal, FollowingTheAdviceGainsItsValueAndGoingAgainstItLosesIt) {
    struct Row {
        const char* what;
        bool follows;
        Money price;
        Money units;
        std::optional<Money> expected;
    };
    const Money price = Money::fromRaw(139'062);
    // The lowest amount is a valid product but its negation is out of range, so the same deal
    // works when following and fails when going against; the highest amount can be negated.
    const Row rows[] = {
        {"follows", true, price, Money::whole(965), Money::fromRaw(134'194'830)},
        {"against", false, price, Money::whole(965), Money::fromRaw(-134'194'830)},
        {"zero units", true, price, Money(), Money()},
        {"zero units", false, price, Money(), Money()},
        {"zero price", false, Money(), Money::whole(965), Money()},
        {"negative units that follow lower the cash", true, Money::whole(10), Money::whole(-91),
         Money::whole(-910)},
        {"negative units against raise it", false, Money::whole(10), Money::whole(-91),
         Money::whole(910)},
        {"the product overflows", true, Money::whole(100), Money::whole(9'223'372'036'855),
         std::nullopt},
        {"the negation overflows", false, Money::lowest(), Money::whole(1), std::nullopt},
        {"the lowest product", true, Money::lowest(), Money::whole(1), Money::lowest()},
        {"the highest product, negated", false, Money::highest(), Money::whole(1),
         Money::fromRaw(-Money::highest().raw())},
        {"units not whole", true, price, Money::fromRaw(9'650'001), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::dealCashDelta(row.follows, row.price, row.units), row.expected)
            << row.what;
    }
}

// Two steps can fail, the deal's value and its sum with the cash. In the last row the product
// alone is too large; with cash at a range end, one ten-thousandth decides.
TEST(Deal, SettlesIntoTheCashOrFails) {
    struct Row {
        Money cash;
        bool follows;
        Money price;
        Money units;
        std::optional<Money> expected;
    };
    const Row rows[] = {
        {Money::whole(100), true, Money::whole(10), Money::whole(5), Money::whole(150)},
        {Money::whole(100), false, Money::whole(10), Money::whole(5), Money::whole(50)},
        {Money::highest(), true, Money::fromRaw(1), Money::whole(1), std::nullopt},
        {Money::lowest(), false, Money::fromRaw(1), Money::whole(1), std::nullopt},
        {Money::lowest(), true, Money::fromRaw(1), Money::whole(1),
         Money::fromRaw(Money::lowest().raw() + 1)},
        {Money(), true, Money::whole(100), Money::whole(9'223'372'036'855), std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::settle(row.cash, row.follows, row.price, row.units), row.expected)
            << "cash raw " << row.cash.raw();
    }
}

// The units can be wider than the counter while the result still fits: -32768 - (-65535) is 32767.
// Narrowing the units to a counter first would refuse that move, so the range check belongs to the
// result.
TEST(Inventory, MovesByTheUnitsOrStaysWhenTheCounterWouldOverflow) {
    struct Row {
        bool buying;
        Counter inventory;
        Money units;
        std::optional<Counter> expected;
    };
    const Row rows[] = {
        {true, 0, Money::whole(965), 965},
        {false, 100, Money::whole(965), -865},
        {true, 10, Money::whole(-91), -81},
        {true, 32'767, Money::whole(1), std::nullopt},
        {false, -32'768, Money::whole(1), std::nullopt},
        {false, -32'768, Money::whole(-65'535), 32'767},
        {true, 0, Money::whole(922'337'203'685'477), std::nullopt},
        {true, 1, Money::highest(), std::nullopt},
        {false, -1, Money::highest(), std::nullopt},
    };
    for (const Row& row : rows) {
        const auto result = row.buying ? market::addUnits(row.inventory, row.units)
                                       : market::removeUnits(row.inventory, row.units);
        EXPECT_EQ(result, row.expected)
            << (row.buying ? "buy " : "sell ") << row.units.raw() << " from " << row.inventory;
    }
}

TEST(GameState, StartsAtZeroWithAnEmptySpread) {
    const market::GameState state;
    for (const Money field :
         {state.AskPrice, state.AskUnits, state.BidPrice, state.BidUnits, state.Cash}) {
        EXPECT_EQ(field, Money());
    }
    EXPECT_EQ(state.Inventory, 0);
    EXPECT_EQ(state.TimeLeft, 0);
    // Asked through isEmpty because a comparison with a zero amount would also succeed for a
    // spread that holds zero.
    EXPECT_TRUE(state.Spread.isEmpty());
}

}  // namespace
