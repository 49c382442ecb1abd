#include "locale/intl_locale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "market/money.h"

// The page that runs these says its language is en-US (tests/web/run.mjs).
namespace {

using market::Money;

struct CurrencyCase {
    std::int64_t raw;
    const char* text;
};

TEST(IntlLocaleTest, CurrencyTextIsExactForEveryMoneyAndRoundsHalfToEven) {
    const korvo::IntlLocale locale = korvo::IntlLocale::fromBrowser();
    ASSERT_EQ(locale.languageTag(), "en-US");
    ASSERT_EQ(locale.currencyCode(), "USD");
    const std::vector<CurrencyCase> cases = {
        {0, "$0.00"},
        {12'345'678, "$1,234.57"},
        {-950'000, "-$95.00"},
        {10'050, "$1.00"},  // 1.005: the half goes to the even cent
        {10'150, "$1.02"},  // 1.015
        {-40, "$0.00"},     // rounds to zero: no minus
        {-50, "$0.00"},     // -0.005, to the even zero
        {-51, "-$0.01"},
        {Money::highest().raw(), "$922,337,203,685,477.58"},
        {Money::lowest().raw(), "-$922,337,203,685,477.58"},
        {90'071'992'547'409'930, "$9,007,199,254,740.99"},  // beyond a double's exact integers
    };
    for (const CurrencyCase& c : cases) {
        EXPECT_EQ(locale.currencyText(Money::fromRaw(c.raw)), c.text) << "raw " << c.raw;
    }
}

TEST(IntlLocaleTest, DecimalTextWritesTheFourDecimalsExactly) {
    EXPECT_EQ(korvo::IntlLocale::decimalText(Money::fromRaw(5)), "0.0005");
    EXPECT_EQ(korvo::IntlLocale::decimalText(Money::fromRaw(-123'456)), "-12.3456");
    EXPECT_EQ(korvo::IntlLocale::decimalText(Money::lowest()), "-922337203685477.5808");
}

struct ParseCase {
    const char* text;
    std::optional<double> number;
};

TEST(IntlLocaleTest, ParsesNumbersAsTheLanguageWritesThem) {
    const korvo::IntlLocale locale = korvo::IntlLocale::fromBrowser();
    EXPECT_EQ(locale.decimalSeparator(), ".");
    EXPECT_EQ(locale.digits()[7], "7");
    const std::vector<ParseCase> cases = {
        {"10", 10},
        {" 12 ", 12},
        {"-3.5", -3.5},
        {"+4", 4},
        {"1,500", 1500},
        {"12,345,678", 12345678},
        {".5", 0.5},
        {"1,50", std::nullopt},
        {"1,500.5,0", std::nullopt},
        {",500", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"ten", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(locale.parseNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

}  // namespace
