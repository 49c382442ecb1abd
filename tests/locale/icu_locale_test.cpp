/*
 * Checks how the ICU locale writes and reads money and numbers, mostly through the market text
 * functions, which are handed a value or a text and the locale. An IcuLocale is built from one
 * name, from a name for numbers and another for money, or from the environment. Amounts are given
 * in raw units of a ten-thousandth, so that an expected text can be traced to exact digits. The
 * tables are walked by loops, and a failing row reports its locale or its variables while the walk
 * goes on. Only the environment test changes state shared by the process, which its fixture puts
 * back.
 */
#include "locale/icu_locale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "market/quotes.h"
#include "market/text.h"
#include "tests/locale/number_parse_table.h"

namespace {

using korvo::IcuLocale;
using market::Money;
using market::SpreadValue;

// The standard currency form of the locale data (not the accounting form), for the amounts 0,
// 0.005, 95, -95, 1234567.89 and the largest amount of either sign, 922337203685477.5807.
TEST(IcuLocale, WritesEveryAmountInTheLocalesStandardCurrencyForm) {
    // The order is that of the seven texts in each row. Raw 50 is 0.005, a tie between 0.00 and
    // 0.01 that goes to the even 0.00, so the second text equals the first. The last amount is the
    // negated highest(), not lowest(), which the rounding test covers.
    const std::array<Money, 7> amounts = {Money(),
                                          Money::fromRaw(50),
                                          Money::whole(95),
                                          Money::whole(-95),
                                          Money::fromRaw(12'345'678'900),
                                          Money::highest(),
                                          Money::fromRaw(-Money::highest().raw())};
    struct Row {
        const char* locale;
        // texts[i] is what amounts[i] must give. A row with too few texts would still compile and
        // leave null pointers at its end.
        std::array<const char*, 7> texts;
    };
    // Invisible characters are written as escapes and are part of the text compared: U+00A0 and
    // U+202F are no-break spaces, U+200E, U+200F and U+061C are direction marks. Grouping follows
    // the locale, so 1234567.89 is 12,34,567.89 in hi_IN but grouped by threes in mr_IN. The minus
    // moves too: before the symbol in en_US, after it in nl_NL, in place of the space in de_CH. A
    // currency without decimals is rounded to the whole unit, so ja_JP shows 1,234,568.
    const Row rows[] = {
        {"en_US",
         {"$0.00", "$0.00", "$95.00", "-$95.00", "$1,234,567.89", "$922,337,203,685,477.58",
          "-$922,337,203,685,477.58"}},
        {"de_DE",
         {"0,00\u00a0€", "0,00\u00a0€", "95,00\u00a0€", "-95,00\u00a0€", "1.234.567,89\u00a0€",
          "922.337.203.685.477,58\u00a0€", "-922.337.203.685.477,58\u00a0€"}},
        {"ja_JP",
         {"￥0", "￥0", "￥95", "-￥95", "￥1,234,568", "￥922,337,203,685,478",
          "-￥922,337,203,685,478"}},
        {"ar_EG",
         {"\u200f٠٫٠٠\u00a0ج.م.\u200f", "\u200f٠٫٠٠\u00a0ج.م.\u200f", "\u200f٩٥٫٠٠\u00a0ج.م.\u200f",
          "\u061c-\u200f٩٥٫٠٠\u00a0ج.م.\u200f", "\u200f١٬٢٣٤٬٥٦٧٫٨٩\u00a0ج.م.\u200f",
          "\u200f٩٢٢٬٣٣٧٬٢٠٣٬٦٨٥٬٤٧٧٫٥٨\u00a0ج.م.\u200f",
          "\u061c-\u200f٩٢٢٬٣٣٧٬٢٠٣٬٦٨٥٬٤٧٧٫٥٨\u00a0ج.م.\u200f"}},
        {"hi_IN",
         {"₹0.00", "₹0.00", "₹95.00", "-₹95.00", "₹12,34,567.89", "₹92,23,37,20,36,85,477.58",
          "-₹92,23,37,20,36,85,477.58"}},
        {"pt_BR",
         {"R$\u00a00,00", "R$\u00a00,00", "R$\u00a095,00", "-R$\u00a095,00", "R$\u00a01.234.567,89",
          "R$\u00a0922.337.203.685.477,58", "-R$\u00a0922.337.203.685.477,58"}},
        {"id_ID",
         {"Rp\u00a00,00", "Rp\u00a00,00", "Rp\u00a095,00", "-Rp\u00a095,00", "Rp\u00a01.234.567,89",
          "Rp\u00a0922.337.203.685.477,58", "-Rp\u00a0922.337.203.685.477,58"}},
        {"es_MX",
         {"$0.00", "$0.00", "$95.00", "-$95.00", "$1,234,567.89", "$922,337,203,685,477.58",
          "-$922,337,203,685,477.58"}},
        {"my_MM",
         {"၀\u00a0K", "၀\u00a0K", "၉၅\u00a0K", "-၉၅\u00a0K", "၁,၂၃၄,၅၆၈\u00a0K",
          "၉၂၂,၃၃၇,၂၀၃,၆၈၅,၄၇၈\u00a0K", "-၉၂၂,၃၃၇,၂၀၃,၆၈၅,၄၇၈\u00a0K"}},
        {"en_GB",
         {"£0.00", "£0.00", "£95.00", "-£95.00", "£1,234,567.89", "£922,337,203,685,477.58",
          "-£922,337,203,685,477.58"}},
        {"fr_FR",
         {"0,00\u00a0€", "0,00\u00a0€", "95,00\u00a0€", "-95,00\u00a0€",
          "1\u202f234\u202f567,89\u00a0€", "922\u202f337\u202f203\u202f685\u202f477,58\u00a0€",
          "-922\u202f337\u202f203\u202f685\u202f477,58\u00a0€"}},
        {"nl_NL",
         {"€\u00a00,00", "€\u00a00,00", "€\u00a095,00", "€\u00a0-95,00", "€\u00a01.234.567,89",
          "€\u00a0922.337.203.685.477,58", "€\u00a0-922.337.203.685.477,58"}},
        {"zh_CN",
         {"¥0.00", "¥0.00", "¥95.00", "-¥95.00", "¥1,234,567.89", "¥922,337,203,685,477.58",
          "-¥922,337,203,685,477.58"}},
        {"pl_PL",
         {"0,00\u00a0zł", "0,00\u00a0zł", "95,00\u00a0zł", "-95,00\u00a0zł",
          "1\u00a0234\u00a0567,89\u00a0zł", "922\u00a0337\u00a0203\u00a0685\u00a0477,58\u00a0zł",
          "-922\u00a0337\u00a0203\u00a0685\u00a0477,58\u00a0zł"}},
        {"tr_TR",
         {"₺0,00", "₺0,00", "₺95,00", "-₺95,00", "₺1.234.567,89", "₺922.337.203.685.477,58",
          "-₺922.337.203.685.477,58"}},
        {"ko_KR",
         {"₩0", "₩0", "₩95", "-₩95", "₩1,234,568", "₩922,337,203,685,478",
          "-₩922,337,203,685,478"}},
        {"de_CH",
         {"CHF\u00a00.00", "CHF\u00a00.00", "CHF\u00a095.00", "CHF-95.00", "CHF\u00a01’234’567.89",
          "CHF\u00a0922’337’203’685’477.58", "CHF-922’337’203’685’477.58"}},
        {"de_AT",
         {"€\u00a00,00", "€\u00a00,00", "€\u00a095,00", "-€\u00a095,00", "€\u00a01.234.567,89",
          "€\u00a0922.337.203.685.477,58", "-€\u00a0922.337.203.685.477,58"}},
        {"mr_IN",
         {"₹०.००", "₹०.००", "₹९५.००", "-₹९५.००", "₹१,२३४,५६७.८९", "₹९२२,३३७,२०३,६८५,४७७.५८",
          "-₹९२२,३३७,२०३,६८५,४७७.५८"}},
        {"fr_CH",
         {"0.00\u00a0CHF", "0.00\u00a0CHF", "95.00\u00a0CHF", "-95.00\u00a0CHF",
          "1\u202f234\u202f567.89\u00a0CHF", "922\u202f337\u202f203\u202f685\u202f477.58\u00a0CHF",
          "-922\u202f337\u202f203\u202f685\u202f477.58\u00a0CHF"}},
        {"he_IL",
         {"\u200f0.00\u00a0\u200f₪", "\u200f0.00\u00a0\u200f₪", "\u200f95.00\u00a0\u200f₪",
          "\u200f\u200e-95.00\u00a0\u200f₪", "\u200f1,234,567.89\u00a0\u200f₪",
          "\u200f922,337,203,685,477.58\u00a0\u200f₪",
          "\u200f\u200e-922,337,203,685,477.58\u00a0\u200f₪"}},
        {"fa_IR",
         {"\u200eریال\u00a0۰", "\u200eریال\u00a0۰", "\u200eریال\u00a0۹۵",
          "\u200e−\u200eریال\u00a0۹۵", "\u200eریال\u00a0۱٬۲۳۴٬۵۶۸",
          "\u200eریال\u00a0۹۲۲٬۳۳۷٬۲۰۳٬۶۸۵٬۴۷۸", "\u200e−\u200eریال\u00a0۹۲۲٬۳۳۷٬۲۰۳٬۶۸۵٬۴۷۸"}},
    };
    for (const Row& row : rows) {
        const IcuLocale locale(row.locale);
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            // EXPECT lets the loops go on, so one run shows each locale and amount that differs.
            // The raw amount in the message tells 0 from 0.005, whose texts are the same.
            EXPECT_EQ(market::currencyText(amounts[i], locale), row.texts[i])
                << row.locale << ", raw " << amounts[i].raw();
        }
    }
}

// A tie goes to the even last digit: raw 150 is 0.015, halfway between 0.01 and 0.02, and gives
// $0.02; raw 250 is 0.025 and gives $0.02 too; 251 is past the half and gives $0.03. The sign
// follows the rounded amount, so -0.005 becomes $0.00 but -0.0051 becomes -$0.01.
TEST(IcuLocale, RoundsAHalfToTheEvenNeighbourAndShowsNoMinusOnZero) {
    struct Row {
        const char* locale;
        Money value;
        const char* expected;
    };
    // The currency's decimals decide where a tie lies: raw 15'000 is 1.5, a tie for the yen that
    // gives ￥2, and raw 12'345 is 1.2345, a tie for the dinar that gives 1.234. Raw 9'999'950 is
    // 999.995, where the carry runs through all the digits and brings in a group separator.
    const Row rows[] = {
        {"en_US", Money::fromRaw(150), "$0.02"},
        {"en_US", Money::fromRaw(250), "$0.02"},
        {"en_US", Money::fromRaw(251), "$0.03"},
        {"en_US", Money::fromRaw(-150), "-$0.02"},
        {"en_US", Money::fromRaw(-50), "$0.00"},
        {"en_US", Money::fromRaw(-1), "$0.00"},
        {"en_US", Money::fromRaw(-51), "-$0.01"},
        {"en_US", Money::fromRaw(9'999'950), "$1,000.00"},
        {"en_US", Money::lowest(), "-$922,337,203,685,477.58"},
        {"ja_JP", Money::fromRaw(5'000), "￥0"},
        {"ja_JP", Money::fromRaw(15'000), "￥2"},
        {"ja_JP", Money::fromRaw(25'000), "￥2"},
        {"ja_JP", Money::fromRaw(-4'999), "￥0"},
        {"ja_JP", Money::lowest(), "-￥922,337,203,685,478"},
        // Grouping starts at five digits here.
        {"es_ES", Money::whole(1'234), "1234,00\u00a0€"},
        {"es_ES", Money::whole(12'345), "12.345,00\u00a0€"},
        // Kuwaiti dinars have three decimals.
        {"ar_KW", Money::fromRaw(12'345), "\u200f١٫٢٣٤\u00a0د.ك.\u200f"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::currencyText(row.value, IcuLocale(row.locale)), row.expected)
            << row.locale << ", raw " << row.value.raw();
    }
}

TEST(IcuLocale, ReadsNumbersByTheOneTable) {
    for (const locale_table::NumberParseRow& row : locale_table::numberParseRows()) {
        // The text goes in with its length, so a 5 followed by a NUL reaches the parser whole and
        // must give no number; cut at the NUL it would read as 5. Numbers are compared for exact
        // equality, which works because the table's values, such as 1500.25, are exact in binary.
        EXPECT_EQ(market::parseNumber(row.text, IcuLocale(row.locale)), row.number)
            << row.locale << " \"" << row.text << '"';
    }
}

// Plain text keeps all four decimals and has no group separators. Each row's text serves twice, as
// the output expected and as the input that must give the same amount back.
TEST(IcuLocale, WritesPlainTextAndReadsItBackInTheLocalesOwnDigits) {
    struct Row {
        const char* locale;
        const char* separator;
        const char* text;  // of -1234.5678
    };
    // Digits and separator vary independently: mr_IN has its own digits with a point, ar_EG its
    // own digits with U+066B. The minus is a bare '-' in these rows, without the direction marks
    // that currency text may carry.
    const Row rows[] = {
        {"en_US", ".", "-1234.5678"},
        {"de_DE", ",", "-1234,5678"},
        // Money takes a point here, plain numbers a comma.
        {"fr_CH", ",", "-1234,5678"},
        {"hi_IN", ".", "-1234.5678"},
        {"ar_EG", "\u066b", "-\u0661\u0662\u0663\u0664\u066b\u0665\u0666\u0667\u0668"},
        {"mr_IN", ".", "-\u0967\u0968\u0969\u096a.\u096b\u096c\u096d\u096e"},
        {"fa_IR", "\u066b", "-\u06f1\u06f2\u06f3\u06f4\u066b\u06f5\u06f6\u06f7\u06f8"},
        {"C", ".", "-1234.5678"},
    };
    // This is -1234.5678, with a different digit in each place, so a dropped or swapped digit
    // changes the text.
    const Money value = Money::fromRaw(-12'345'678);
    for (const Row& row : rows) {
        const IcuLocale locale(row.locale);
        EXPECT_EQ(locale.decimalSeparator(), row.separator) << row.locale;
        EXPECT_EQ(market::plainText(value, locale), row.text) << row.locale;
        EXPECT_EQ(market::parseDecimal(row.text, locale), SpreadValue::of(value)) << row.locale;
    }
    // Reading is wider than writing in its digits but not in its separator: ASCII digits are taken
    // with U+066B, while an ASCII point gives nullopt. Ten units are quoted at 965 in either set
    // of digits.
    const IcuLocale arabic("ar_EG");
    EXPECT_EQ(market::parseDecimal("-1234\u066b5678", arabic), SpreadValue::of(value));
    EXPECT_EQ(market::parseDecimal("-1234.5678", arabic), std::nullopt);
    EXPECT_EQ(market::quoteUnits("\u0661\u0660", arabic), Money::whole(965));
    EXPECT_EQ(market::quoteUnits("10", arabic), Money::whole(965));
}

// The first name governs numbers and the second money, down to separators and digits: with de_DE
// and ja_JP, "1,5" reads as 1.5 while the yen amount is grouped with a comma, not the German
// point. The second pair sets the digits apart, ASCII in plain text and Arabic in currency text.
TEST(IcuLocale, TakesNumbersAndCurrencyFromTheirOwnLocales) {
    const IcuLocale mixed("de_DE", "ja_JP");
    EXPECT_EQ(mixed.decimalSeparator(), ",");
    EXPECT_EQ(mixed.parseNumber("1,5"), 1.5);
    EXPECT_EQ(market::currencyText(Money::whole(1'234), mixed), "￥1,234");
    const IcuLocale arabicMoney("en_US", "ar_EG");
    EXPECT_EQ(market::plainText(Money::whole(95), arabicMoney), "95");
    EXPECT_EQ(market::currencyText(Money::whole(95), arabicMoney),
              "\u200f\u0669\u0665\u066b\u0660\u0660\u00a0ج.م.\u200f");
}

// Environment variables belong to the whole process, so the four that the test changes are kept
// and put back; otherwise its last row would still be in force for tests run later.
class Environment : public testing::Test {
protected:
    // Both saved_ and the values of a test row are indexed in this order, so the three must change
    // together.
    static constexpr std::array<const char*, 4> variables = {"LC_ALL", "LC_MONETARY", "LC_NUMERIC",
                                                             "LANG"};

    void SetUp() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            // The pointer leads into the environment itself, which a later setenv may change, so
            // the text is copied into a string of its own.
            const char* value = std::getenv(variables[i]);
            // nullopt stands for a variable that was not set, which is not the same as one set to
            // an empty string.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // A variable that was unset before the test is removed again, not left behind empty.
    void TearDown() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            set(variables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    // Null removes the variable, while an empty string leaves it set to nothing. The rows use
    // both, as they are two states that must lead to the same choice.
    static void set(const char* variable, const char* value) {
        if (value) {
            // The 1 lets setenv replace a value already there; with 0 the value of an earlier row
            // would stay.
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }

private:
    std::array<std::optional<std::string>, 4> saved_;
};

// LC_ALL goes before LC_MONETARY and LC_NUMERIC, and these before LANG, with an empty value passed
// over like an unset one. So LC_NUMERIC=de_DE@euro with LANG=en_US.UTF-8 gives a comma in numbers
// and still -$1,234.50 for money.
TEST_F(Environment, ChoosesTheLocaleThePosixWay) {
    struct Row {
        std::array<const char*, 4> values;  // LC_ALL, LC_MONETARY, LC_NUMERIC, LANG; null: unset
        // Shows the locale chosen for numbers, as the currency text shows the one for money, so a
        // mix-up of the two is seen.
        const char* decimalSeparator;
        const char* currency;  // of -1234.5
    };
    // No variable at all, C, POSIX, C.UTF-8 and the unknown xx_YY share one form: a point, two
    // decimals, no groups, no symbol. A bare language, "de", still gets the euro. For the yen
    // -1234.5 is a tie, which goes to the even 1,234.
    const Row rows[] = {
        {{nullptr, nullptr, nullptr, nullptr}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, ",", "-1.234,50\u00a0€"},
        {{nullptr, "ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"}, ",", "-￥1,234"},
        {{nullptr, "ja_JP.UTF-8", nullptr, "en_US.UTF-8"}, ".", "-￥1,234"},
        {{nullptr, nullptr, "de_DE@euro", "en_US.UTF-8"}, ",", "-$1,234.50"},
        {{"en_US.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}, ".", "-$1,234.50"},
        {{"", "", "", "ja_JP.UTF-8"}, ".", "-￥1,234"},
        {{"C", nullptr, nullptr, "de_DE.UTF-8"}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "POSIX"}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "xx_YY"}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "de"}, ",", "-1.234,50\u00a0€"},
    };
    for (const Row& row : rows) {
        // All four are written for each row, nulls included, so nothing of the row before remains.
        for (std::size_t i = 0; i < variables.size(); ++i) {
            set(variables[i], row.values[i]);
        }
        // Made only once the variables are in place, since it takes its locales from them.
        const IcuLocale locale = IcuLocale::fromEnvironment();
        // A null pointer cannot be appended to a string, so an unset variable is shown as "-" and
        // an empty one as nothing after the '='.
        const std::string where = std::string("LC_ALL=") + (row.values[0] ? row.values[0] : "-") +
                                  " LC_MONETARY=" + (row.values[1] ? row.values[1] : "-") +
                                  " LC_NUMERIC=" + (row.values[2] ? row.values[2] : "-") +
                                  " LANG=" + (row.values[3] ? row.values[3] : "-");
        EXPECT_EQ(locale.decimalSeparator(), row.decimalSeparator) << where;
        EXPECT_EQ(market::currencyText(Money::fromRaw(-12'345'000), locale), row.currency) << where;
    }
}

}  // namespace
