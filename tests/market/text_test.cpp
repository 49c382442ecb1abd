#include "market/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/market/printers.h"
#include "tests/support/fixed_locale.h"

namespace {

using market::CurrencyFormat;
using market::Money;
using market::SpreadValue;
using test_support::FixedLocale;

const FixedLocale point;
const FixedLocale comma = FixedLocale::decimalComma();

constexpr std::uint64_t maxSpreadMagnitude = std::numeric_limits<std::uint64_t>::max();

TEST(PlainText, WritesDigitsAndOnlyTheFractionThereIs) {
    struct Row {
        Money value;
        const char* withPoint;
        const char* withComma;
    };
    const Row rows[] = {
        {Money::whole(965), "965", "965"},
        {Money::whole(100), "100", "100"},
        {Money::whole(-95), "-95", "-95"},
        {Money(), "0", "0"},
        {Money::fromRaw(123'400), "12.34", "12,34"},
        {Money::fromRaw(-5'000), "-0.5", "-0,5"},
        {Money::fromRaw(1), "0.0001", "0,0001"},
        {Money::fromRaw(-1), "-0.0001", "-0,0001"},
        {Money::fromRaw(100'001), "10.0001", "10,0001"},
        {Money::fromRaw(139'062), "13.9062", "13,9062"},
        {Money::highest(), "922337203685477.5807", "922337203685477,5807"},
        {Money::lowest(), "-922337203685477.5808", "-922337203685477,5808"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::plainText(row.value, point), row.withPoint);
        EXPECT_EQ(market::plainText(row.value, comma), row.withComma);
    }
}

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
    for (std::int64_t raw = -20'000; raw <= 20'000; ++raw) {
        values.push_back(Money::fromRaw(raw));
    }
    for (std::int64_t step = 0; step < 20'000; ++step) {
        values.push_back(Money::fromRaw(Money::highest().raw() - step));
        values.push_back(Money::fromRaw(Money::lowest().raw() + step));
    }
    for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10;
         power *= 10) {
        for (const std::int64_t near : {power - 1, power, power + 1}) {
            values.push_back(Money::fromRaw(near));
            values.push_back(Money::fromRaw(-near));
        }
    }
    std::mt19937_64 engine(7);
    for (int i = 0; i < 100'000; ++i) {
        values.push_back(Money::fromRaw(static_cast<std::int64_t>(engine())));
    }
    return values;
}

TEST(PlainText, ReadsBackAsTheSameValueWithAPointAndWithAComma) {
    const std::vector<Money> values = roundTripValues();
    for (const FixedLocale* locale : {&point, &comma}) {
        for (const Money value : values) {
            const std::string text = market::plainText(value, *locale);
            ASSERT_EQ(market::parseDecimal(text, *locale), SpreadValue::of(value)) << text;
        }
    }
    for (const SpreadValue widest : {SpreadValue::fromParts(false, maxSpreadMagnitude),
                                     SpreadValue::fromParts(true, maxSpreadMagnitude)}) {
        EXPECT_EQ(market::parseDecimal(market::plainText(widest, comma), comma), widest);
    }
}

TEST(DecimalParse, AcceptsOnlyAPlainDecimalInTheLocalesForm) {
    struct Row {
        const char* text;
        const FixedLocale* locale;
        std::optional<SpreadValue> expected;
    };
    const auto value = [](bool negative, std::uint64_t tenThousandths) {
        return std::optional<SpreadValue>(SpreadValue::fromParts(negative, tenThousandths));
    };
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
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::parseDecimal(row.text, *row.locale), row.expected)
            << '"' << row.text << '"';
    }
}

CurrencyFormat withGrouping(int primary, int secondary, int minimum) {
    CurrencyFormat format;
    format.groupSeparator = " ";
    format.primaryGroupSize = primary;
    format.secondaryGroupSize = secondary;
    format.minimumGroupingDigits = minimum;
    return format;
}

CurrencyFormat withDecimals(int decimals) {
    CurrencyFormat format;
    format.decimals = decimals;
    format.positivePrefix = "¤";
    format.negativePrefix = "-¤";
    return format;
}

TEST(CurrencyText, FollowsTheFormatAndKeepsEveryDigit) {
    const CurrencyFormat enUs = point.currencyFormat();
    CurrencyFormat indian = withGrouping(3, 2, 1);
    indian.groupSeparator = ",";
    indian.positivePrefix = "₹";
    CurrencyFormat arabicDigits;
    arabicDigits.digits = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
    arabicDigits.groupSeparator = "٬";
    arabicDigits.decimalSeparator = "٫";
    struct Row {
        const char* what;
        CurrencyFormat format;
        Money value;
        const char* expected;
    };
    const Row rows[] = {
        {"en_US", enUs, Money(), "$0.00"},
        {"en_US", enUs, Money::fromRaw(12'345'678), "$1,234.57"},
        {"en_US", enUs, Money::whole(-95), "($95.00)"},
        {"en_US", enUs, Money::whole(100), "$100.00"},
        {"en_US", enUs, Money::whole(999), "$999.00"},
        {"en_US", enUs, Money::whole(1'000), "$1,000.00"},
        {"en_US", enUs, Money::highest(), "$922,337,203,685,477.58"},
        {"en_US", enUs, Money::lowest(), "($922,337,203,685,477.58)"},
        {"a half rounds away from zero", enUs, Money::fromRaw(50), "$0.01"},
        {"a half rounds away from zero", enUs, Money::fromRaw(-50), "($0.01)"},
        {"below a half rounds down", enUs, Money::fromRaw(49), "$0.00"},
        {"a negative amount keeps its pattern", enUs, Money::fromRaw(-1), "($0.00)"},
        {"rounding carries into a new group", enUs, Money::fromRaw(9'999'950), "$1,000.00"},
        {"secondary groups", indian, Money::fromRaw(12'345'678'900), "₹12,34,567.89"},
        {"secondary groups", indian, Money::whole(1'000), "₹1,000.00"},
        {"minimum grouping", withGrouping(3, 3, 2), Money::whole(1'234), "1234.00"},
        {"minimum grouping", withGrouping(3, 3, 2), Money::whole(12'345), "12 345.00"},
        {"minimum grouping", withGrouping(3, 3, 2), Money::whole(1'234'567), "1 234 567.00"},
        {"no grouping", withGrouping(0, 0, 1), Money::whole(1'234'567), "1234567.00"},
        {"no decimals", withDecimals(0), Money::fromRaw(25'000), "¤3"},
        {"no decimals", withDecimals(0), Money::fromRaw(-25'000), "-¤3"},
        {"no decimals", withDecimals(0), Money::fromRaw(24'999), "¤2"},
        {"no decimals", withDecimals(0), Money::highest(), "¤922,337,203,685,478"},
        {"no decimals", withDecimals(0), Money::lowest(), "-¤922,337,203,685,478"},
        {"three decimals", withDecimals(3), Money::fromRaw(12'345), "¤1.235"},
        {"four decimals", withDecimals(4), Money::highest(), "¤922,337,203,685,477.5807"},
        {"six decimals", withDecimals(6), Money::fromRaw(15'000), "¤1.500000"},
        {"the locale's digits", arabicDigits, Money::fromRaw(12'345'678), "١٬٢٣٤٫٥٧"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::currencyText(row.value, row.format), row.expected)
            << row.what << ", raw " << row.value.raw();
    }
    EXPECT_EQ(market::currencyText(Money::whole(-1'234), comma), "-1.234,00\u00a0€");
}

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
    std::string_view decimalSeparator() const override { return "."; }
    const CurrencyFormat& currencyFormat() const override { return format_; }
    std::optional<double> parseNumber(std::string_view) const override { return answer_; }

private:
    double answer_;
    CurrencyFormat format_;
};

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
    const Row rows[] = {
        {"10", &point, 10.0},
        {" 0.5\t", &point, 0.5},
        {"-1", &point, -1.0},
        {"1e3", &point, 1000.0},
        {"0,5", &comma, 0.5},
        {"0.5", &comma, std::nullopt},
        {"1,5", &point, std::nullopt},
        {"1,000", &point, std::nullopt},
        {"", &point, std::nullopt},
        {"   ", &point, std::nullopt},
        {"ten", &point, std::nullopt},
        {"10 units", &point, std::nullopt},
        {"+1", &point, std::nullopt},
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
