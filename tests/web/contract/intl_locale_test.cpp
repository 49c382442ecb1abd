/*
 * Checks how korvo::IntlLocale writes Money and reads numbers inside a browser page. The currency
 * test takes its locale from the page and stops at once if that is not en-US in USD. The decimal
 * text is a static call that needs no locale. The number test builds a locale for a table row's
 * name and hands it with the row's text to market::parseNumber.
 */
#include "locale/intl_locale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "market/money.h"
#include "market/text.h"
#include "tests/locale/number_parse_table.h"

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
    // Raw Money counts ten-thousandths: 12'345'678 is 1,234.5678 and shows as $1,234.57.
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

TEST(IntlLocaleTest, ReadsNumbersByTheOneTable) {
    for (const locale_table::NumberParseRow& row : locale_table::numberParseRows()) {
        const std::string name = row.locale;
        if (name == "C") {
            continue;
        }
        std::string tag = name;
        // Turns a name such as en_US into the tag en-US. Rows other than C need an underscore in
        // their name, because the position found is the index written to.
        tag[tag.find('_')] = '-';
        const korvo::IntlLocale locale = korvo::IntlLocale::numbersOf(tag);
        ASSERT_EQ(locale.languageTag(), tag) << "the browser knows " << tag;
        EXPECT_EQ(market::parseNumber(row.text, locale), row.number)
            << tag << " \"" << row.text << '"';
    }
}

}  // namespace
