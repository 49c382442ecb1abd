/*
 * Checks how amounts, spreads and counters turn into text and how text turns back into numbers.
 * plainText and parseDecimal are a strict pair, so the round-trip test runs one into the other
 * under three locales. currencyText follows the locale's own rounding and grouping, and
 * parseNumber reads more loosely. A locale with a fixed answer tests how parseNumber itself treats
 * infinities and NaN.
 */
#include "market/text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "market/number_parse.h"
#include "tests/market/printers.h"
#include "tests/support/fixed_locale.h"

namespace {

using market::Money;
using market::SpreadValue;
using test_support::FixedLocale;

const FixedLocale point;
const FixedLocale comma = FixedLocale::decimalComma();
// Its digits and decimal separator take more than one byte each in UTF-8, so code that treats one
// byte as one character fails here.
const FixedLocale arabicDigits("ar_EG");

// The distance between the highest and the lowest amount: 2^64 - 1 ten-thousandths.
constexpr std::uint64_t maxSpreadMagnitude = std::numeric_limits<std::uint64_t>::max();

// Trailing zeros go and inner zeros stay: raw 123400 is 12 and 3400, written 12.34, while raw
// 100001 is 10.0001. For -0.5 the whole part is zero, so the sign has to come from the amount
// itself.
TEST(PlainText, WritesDigitsAndOnlyTheFractionThereIs) {
    struct Row {
        Money value;
        const char* withPoint;
        const char* withComma;
        const char* withArabicDigits;
    };
    const Row rows[] = {
        {Money::whole(965), "965", "965", "٩٦٥"},
        {Money::whole(100), "100", "100", "١٠٠"},
        {Money::whole(-95), "-95", "-95", "-٩٥"},
        {Money(), "0", "0", "٠"},
        {Money::fromRaw(123'400), "12.34", "12,34", "١٢٫٣٤"},
        {Money::fromRaw(-5'000), "-0.5", "-0,5", "-٠٫٥"},
        {Money::fromRaw(1), "0.0001", "0,0001", "٠٫٠٠٠١"},
        {Money::fromRaw(-1), "-0.0001", "-0,0001", "-٠٫٠٠٠١"},
        {Money::fromRaw(100'001), "10.0001", "10,0001", "١٠٫٠٠٠١"},
        {Money::fromRaw(139'062), "13.9062", "13,9062", "١٣٫٩٠٦٢"},
        {Money::highest(), "922337203685477.5807", "922337203685477,5807", "٩٢٢٣٣٧٢٠٣٦٨٥٤٧٧٫٥٨٠٧"},
        {Money::lowest(), "-922337203685477.5808", "-922337203685477,5808",
         "-٩٢٢٣٣٧٢٠٣٦٨٥٤٧٧٫٥٨٠٨"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::plainText(row.value, point), row.withPoint);
        EXPECT_EQ(market::plainText(row.value, comma), row.withComma);
        EXPECT_EQ(market::plainText(row.value, arabicDigits), row.withArabicDigits);
    }
}

// An empty spread writes no text at all, which keeps it distinct from one that holds zero and
// writes 0.
TEST(PlainText, OfSpreadsCoversTheWholeSpreadRange) {
    struct Row {
        SpreadValue value;
        const char* withPoint;
    };
    const Row rows[] = {
        {SpreadValue(), ""},
        {SpreadValue::of(Money()), "0"},
        {SpreadValue::difference(Money::whole(5), Money::whole(100)), "-95"},
        {SpreadValue::difference(Money::highest(), Money::lowest()), "1844674407370955.1615"},
        {SpreadValue::difference(Money::lowest(), Money::highest()), "-1844674407370955.1615"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::plainText(row.value, point), row.withPoint);
    }
}

// Every Money value; the sweep takes the range ends, the values near zero and near every power
// of ten, and a spread of random values.
std::vector<Money> roundTripValues() {
    std::vector<Money> values;
    // Two whole units either side of zero take in each four-digit fraction with both signs.
    for (std::int64_t raw = -20'000; raw <= 20'000; ++raw) {
        values.push_back(Money::fromRaw(raw));
    }
    for (std::int64_t step = 0; step < 20'000; ++step) {
        values.push_back(Money::fromRaw(Money::highest().raw() - step));
        values.push_back(Money::fromRaw(Money::lowest().raw() + step));
    }
    // Ending at a tenth of the maximum keeps the multiplication from overflowing: after 10^17 the
    // power becomes 10^18, which still fits and ends the loop.
    for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10;
         power *= 10) {
        for (const std::int64_t near : {power - 1, power, power + 1}) {
            values.push_back(Money::fromRaw(near));
            values.push_back(Money::fromRaw(-near));
        }
    }
    std::mt19937_64 engine(7);
    for (int i = 0; i < 100'000; ++i) {
        // Reading the engine's 64 random bits as a signed number reaches amounts of both signs,
        // mostly large ones; the fixed seed repeats them on each run.
        values.push_back(Money::fromRaw(static_cast<std::int64_t>(engine())));
    }
    return values;
}

TEST(PlainText, ReadsBackAsTheSameValueWithAPointACommaAndArabicDigits) {
    const std::vector<Money> values = roundTripValues();
    for (const FixedLocale* locale : {&point, &comma, &arabicDigits}) {
        for (const Money value : values) {
            const std::string text = market::plainText(value, *locale);
            // parseDecimal yields a spread, so the amount is wrapped as one before comparing;
            // ASSERT ends the test at the first mismatch instead of flooding the output.
            ASSERT_EQ(market::parseDecimal(text, *locale), SpreadValue::of(value)) << text;
        }
    }
    // These magnitudes do not fit an amount, so the sweep above cannot reach them.
    for (const SpreadValue widest : {SpreadValue::fromParts(false, maxSpreadMagnitude),
                                     SpreadValue::fromParts(true, maxSpreadMagnitude)}) {
        EXPECT_EQ(market::parseDecimal(market::plainText(widest, comma), comma), widest);
        EXPECT_EQ(market::parseDecimal(market::plainText(widest, arabicDigits), arabicDigits),
                  widest);
    }
}

// The form is an optional minus, digits, and optionally the locale's separator followed by one to
// four digits. Grouping marks, spaces, a plus sign and exponents are refused; leading zeros are
// not.
TEST(DecimalParse, AcceptsOnlyAPlainDecimalInTheLocalesForm) {
    struct Row {
        const char* text;
        const FixedLocale* locale;
        std::optional<SpreadValue> expected;
    };
    const auto value = [](bool negative, std::uint64_t tenThousandths) {
        return std::optional<SpreadValue>(SpreadValue::fromParts(negative, tenThousandths));
    };
    // The Arabic locale reads both its own digits and ASCII ones, but the separator must be its
    // own, so 1.5 fails there. A fifth decimal is refused even when it is zero, and -0 equals
    // plain zero.
    const Row rows[] = {
        {"1.5", &point, value(false, 15'000)},
        {"1,5", &comma, value(false, 15'000)},
        {"-0.0001", &point, value(true, 1)},
        {"0001.5000", &point, value(false, 15'000)},
        {"-0", &point, value(false, 0)},
        {"1844674407370955.1615", &point, value(false, maxSpreadMagnitude)},
        {"-1844674407370955.1615", &point, value(true, maxSpreadMagnitude)},
        {"1844674407370955.1616", &point, std::nullopt},
        {"1844674407370956", &point, std::nullopt},
        {"99999999999999999999", &point, std::nullopt},
        {"", &point, std::nullopt},
        {"-", &point, std::nullopt},
        {"1.", &point, std::nullopt},
        {".5", &point, std::nullopt},
        {"1.23456", &point, std::nullopt},
        {"1,5", &point, std::nullopt},
        {"1.5", &comma, std::nullopt},
        {"1,000", &point, std::nullopt},
        {"1.000,5", &comma, std::nullopt},
        {"+1", &point, std::nullopt},
        {"--1", &point, std::nullopt},
        {" 1", &point, std::nullopt},
        {"1 ", &point, std::nullopt},
        {"1e3", &point, std::nullopt},
        {"0x10", &point, std::nullopt},
        {"1.5.", &point, std::nullopt},
        {"\u0661", &point, std::nullopt},
        {"-\u0661\u066b\u0665", &arabicDigits, value(true, 15'000)},
        {"1\u066b5", &arabicDigits, value(false, 15'000)},
        {"1.5", &arabicDigits, std::nullopt},
        {"\u0661\u066b\u0665\u0660\u0660\u0660\u0660", &arabicDigits, std::nullopt},
        {"\u0661\u066c\u0660\u0660\u0660", &arabicDigits, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::parseDecimal(row.text, *row.locale), row.expected)
            << '"' << row.text << '"';
    }
}

// Raw 12345678 is 1234.5678, shown with two decimals as 1,234.57, so this text does not lead back
// to the amount.
TEST(CurrencyText, IsTheLocalesOwnText) {
    EXPECT_EQ(market::currencyText(Money::fromRaw(12'345'678), point), "$1,234.57");
    EXPECT_EQ(market::currencyText(Money::whole(-1'234), comma), "-1.234,00\u00a0€");
}

// -32768 is the edge case: its positive counterpart does not fit the counter.
TEST(CounterText, WritesTheDigitsWithASign) {
    EXPECT_EQ(market::counterText(0), "0");
    EXPECT_EQ(market::counterText(60), "60");
    EXPECT_EQ(market::counterText(-91), "-91");
    EXPECT_EQ(market::counterText(32'767), "32767");
    EXPECT_EQ(market::counterText(-32'768), "-32768");
}

// A locale that hands back whatever number it is given, to show the guard behind it.
class AnswerLocale final : public market::Locale {
public:
    explicit AnswerLocale(double answer) : answer_(answer) {}
    std::string currencyText(Money) const override { return {}; }
    std::string_view decimalSeparator() const override { return "."; }
    const std::array<std::string, 10>& digits() const override { return digits_; }
    // Ignores the text, so rows using this locale exercise just what market::parseNumber does with
    // the answer.
    std::optional<double> parseNumber(std::string_view) const override { return answer_; }

private:
    double answer_;
    std::array<std::string, 10> digits_{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
};

// Reading is looser than in parseDecimal: surrounding blanks, a plus sign and thousands marks
// pass. A comma under the point locale groups digits, so 1,000 is 1000 but 1,5 is refused.
TEST(NumberParse, IsTheLocalesReadingWithoutInfinitiesOrNaN) {
    struct Row {
        const char* text;
        const market::Locale* locale;
        std::optional<double> expected;
    };
    const AnswerLocale infinity(std::numeric_limits<double>::infinity());
    const AnswerLocale minusInfinity(-std::numeric_limits<double>::infinity());
    const AnswerLocale notANumber(std::numeric_limits<double>::quiet_NaN());
    const AnswerLocale largest(std::numeric_limits<double>::max());
    // The largest finite double passes in the last row, so finiteness decides and not size.
    const Row rows[] = {
        {"10", &point, 10.0},
        {" 0.5\t", &point, 0.5},
        {"-1", &point, -1.0},
        {"1e3", &point, std::nullopt},
        {"0,5", &comma, 0.5},
        {"0.5", &comma, std::nullopt},
        {"1,5", &point, std::nullopt},
        {"1,000", &point, 1000.0},
        {"+1", &point, 1.0},
        {"", &point, std::nullopt},
        {"   ", &point, std::nullopt},
        {"ten", &point, std::nullopt},
        {"10 units", &point, std::nullopt},
        {"inf", &point, std::nullopt},
        {"nan", &point, std::nullopt},
        {"1e400", &point, std::nullopt},
        {"anything", &infinity, std::nullopt},
        {"anything", &minusInfinity, std::nullopt},
        {"anything", &notANumber, std::nullopt},
        {"anything", &largest, std::numeric_limits<double>::max()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::parseNumber(row.text, *row.locale), row.expected)
            << '"' << row.text << '"';
    }
}

}  // namespace
