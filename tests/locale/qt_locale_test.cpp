/*
 * Checks the Qt locale against fixed texts, up to the ends of Money's range, and against QLocale's
 * own currency text where a double is exact. A QtLocale takes one QLocale for numbers and one for
 * money, and is passed to the market text functions or asked directly for its separator and for
 * parsing. Expected texts follow Qt's forms and rounding, which need not be ICU's for the same
 * locale: -95 dollars is ($95.00) here. The environment test changes variables of the whole
 * process, so its fixture saves and restores them.
 */
#include "forms/qt/locale/qt_locale.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "market/quotes.h"
#include "market/text.h"

namespace {

using forms::QtLocale;
using market::Money;

// One locale for both numbers and money; a test that needs two different ones calls the
// constructor itself.
QtLocale named(const char* name) {
    return QtLocale(QLocale(name), QLocale(name));
}

TEST(QtLocale, WritesExactCurrencyTextInTheLocalesForm) {
    struct Row {
        const char* locale;
        Money value;
        const char* expected;
    };
    // A tie goes away from zero: raw 50 is 0.005 and gives $0.01, 571'250 is 57.125 and gives
    // 57,13, and 25'000 is 2.5 and gives ￥3. Negative amounts stand in parentheses in en_US, fr_FR
    // and ja_JP; the other rows have a minus, which hi_IN puts after the symbol.
    const Row rows[] = {
        {"en_US", Money::highest(), "$922,337,203,685,477.58"},
        {"en_US", Money::lowest(), "($922,337,203,685,477.58)"},
        {"en_US", Money::whole(-95), "($95.00)"},
        {"en_US", Money::fromRaw(12'345'678), "$1,234.57"},
        {"en_US", Money(), "$0.00"},
        {"en_US", Money::fromRaw(50), "$0.01"},
        {"de_DE", Money::highest(), "922.337.203.685.477,58\u00a0€"},
        {"de_DE", Money::lowest(), "-922.337.203.685.477,58\u00a0€"},
        {"de_DE", Money::whole(-95), "-95,00\u00a0€"},
        {"de_DE", Money::fromRaw(571'250), "57,13\u00a0€"},
        {"fr_FR", Money::highest(), "922\u202f337\u202f203\u202f685\u202f477,58\u00a0€"},
        {"fr_FR", Money::lowest(), "(922\u202f337\u202f203\u202f685\u202f477,58\u00a0€)"},
        {"fr_FR", Money::whole(-95), "(95,00\u00a0€)"},
        {"fr_FR", Money::fromRaw(12'345'678), "1\u202f234,57\u00a0€"},
        {"ja_JP", Money::highest(), "￥922,337,203,685,478"},
        {"ja_JP", Money::lowest(), "(￥922,337,203,685,478)"},
        {"ja_JP", Money::whole(-95), "(￥95)"},
        {"ja_JP", Money::fromRaw(25'000), "￥3"},
        {"ja_JP", Money::fromRaw(139'062), "￥14"},
        // Grouping starts at five digits, and then every group is written (Qt 6.4's own text
        // leaves "1234.567" here).
        {"es_ES", Money::whole(1'234), "1234,00\u00a0€"},
        {"es_ES", Money::whole(12'345), "12.345,00\u00a0€"},
        {"es_ES", Money::whole(1'234'567), "1.234.567,00\u00a0€"},
        {"hi_IN", Money::fromRaw(12'345'678'900), "₹12,34,567.89"},
        {"hi_IN", Money::whole(-95), "₹-95.00"},
        {"ar_EG", Money::fromRaw(12'345'678), "١٬٢٣٤٫٥٧\u00a0ج.م.\u200f"},
        {"ar_EG", Money::whole(-95), "\u061c-٩٥٫٠٠\u00a0ج.م.\u200f"},
        {"ar_KW", Money::fromRaw(12'345), "١٫٢٣٥\u00a0د.ك.\u200f"},
        {"C", Money::fromRaw(12'345'000), "1234.50"},
        {"C", Money::whole(-95), "-95.00"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(market::currencyText(row.value, named(row.locale)), row.expected)
            << row.locale << ", raw " << row.value.raw();
    }
}

// Where a double holds the amount exactly and no grouping rule can differ, Qt's own text is
// the reference: the form read off Qt's samples must reproduce it in every locale Qt knows.
TEST(QtLocale, AgreesWithQtsOwnCurrencyTextInEveryLocale) {
    // Each amount is exact both in binary and in Money's four decimals. In a locale whose currency
    // has no decimals, such as ja_JP, 0.5 and 99.5 are ties, so rounding is compared with Qt's as
    // well.
    const std::array<double, 11> amounts = {0.0,  0.25,  0.5,    5.0,      57.25,   95.0,
                                            99.5, 100.0, 1234.0, 12345.75, 123456.0};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // With an empty list the loops below would pass without comparing anything.
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        const QtLocale qtLocale(locale, locale);
        for (const double amount : amounts) {
            // The negative form can differ in more than a sign, so both are tried; 0.0 also comes
            // as -0.0.
            for (const double value : {amount, -amount}) {
                // fromReal's result is used without a test for emptiness, which relies on the
                // amounts being small and having few decimals. ASSERT ends the test at the first
                // mismatch, as one wrong rule could fail in a great many locales.
                ASSERT_EQ(market::currencyText(*Money::fromReal(value), qtLocale),
                          locale.toCurrencyString(value).toStdString())
                    << locale.name().toStdString() << " " << value;
            }
        }
    }
}

TEST(QtLocale, ReadsNumbersTheWayTheLocaleWritesThem) {
    struct Row {
        const char* locale;
        const char* text;
        std::optional<double> expected;
    };
    // A group separator counts only where a group can end: "1,500" is 1500 in en_US but "1,5" is
    // no number, nor is "1.5" in de_DE. Exponents are read here, yet 1e400 is beyond a double and
    // gives nullopt, not infinity. In fr_FR a plain space passes for U+202F, but U+00A0 does not.
    const Row rows[] = {
        {"en_US", "10", 10.0},
        {"en_US", " 12 ", 12.0},
        {"en_US", "1.5", 1.5},
        {"en_US", "1,500", 1500.0},
        {"en_US", "1,5", std::nullopt},
        {"en_US", "1e3", 1000.0},
        {"en_US", "+3", 3.0},
        {"en_US", "\u22121", -1.0},
        {"en_US", "", std::nullopt},
        {"en_US", "   ", std::nullopt},
        {"en_US", "ten", std::nullopt},
        {"en_US", "0x10", std::nullopt},
        {"en_US", "inf", std::nullopt},
        {"en_US", "nan", std::nullopt},
        {"en_US", "1e400", std::nullopt},
        {"de_DE", "1.500", 1500.0},
        {"de_DE", "1,5", 1.5},
        {"de_DE", "1.5", std::nullopt},
        {"de_DE", "1,5e3", 1500.0},
        {"de_DE", "1.5e3", std::nullopt},
        {"fr_FR", "1\u202f500", 1500.0},
        {"fr_FR", "1 500", 1500.0},
        {"fr_FR", "1\u00a0500", std::nullopt},
        {"fr_FR", "0,5", 0.5},
        {"ja_JP", "1,500", 1500.0},
        {"ja_JP", "0.5", 0.5},
        {"C", "1,500", 1500.0},
        {"C", "0.5", 0.5},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(named(row.locale).parseNumber(row.text), row.expected)
            << row.locale << " \"" << row.text << '"';
    }
}

TEST(QtLocale, GivesUnitCountsAndPlainTextInTheLocale) {
    const QtLocale german = named("de_DE");
    // The prices agree with 96 a unit plus 5: 0.5 gives 48 + 5 = 53, and 1500 gives 144'000 + 5.
    // Had "1.500" been read as 1.5, the price would be 149.
    EXPECT_EQ(market::quoteUnits("0,5", german), Money::whole(53));
    EXPECT_EQ(market::quoteUnits("1.500", german), Money::whole(144'005));
    EXPECT_EQ(market::quoteUnits("0.5", german), std::nullopt);
    EXPECT_EQ(market::plainText(Money::fromRaw(-5'000), german), "-0,5");
    // Plain text has ASCII digits here even for ar_EG, with only the separator taken from the
    // locale, while its currency text has Arabic digits.
    EXPECT_EQ(market::plainText(Money::fromRaw(-5'000), named("ar_EG")), "-0٫5");
}

TEST(QtLocale, PlainTextReadsBackInEveryLocaleTested) {
    // The two ends need every digit kept, and raw 1 is 0.0001, whose zeros after the separator
    // must survive. The whole amount and zero try text that needs no fraction.
    const Money values[] = {Money::highest(),  Money::lowest(),   Money::fromRaw(-5'000),
                            Money::fromRaw(1), Money::whole(965), Money()};
    for (const char* name : {"en_US", "de_DE", "fr_FR", "ja_JP", "ar_EG", "C"}) {
        const QtLocale locale = named(name);
        for (const Money value : values) {
            const std::string text = market::plainText(value, locale);
            EXPECT_EQ(market::parseDecimal(text, locale), market::SpreadValue::of(value))
                << name << " \"" << text << '"';
        }
    }
}

// The yen amount is grouped with a comma although the number locale groups with a point, so
// currency text takes nothing from the first locale.
TEST(QtLocale, TakesNumbersAndCurrencyFromTheirOwnLocales) {
    const QtLocale mixed(QLocale("de_DE"), QLocale("ja_JP"));
    EXPECT_EQ(mixed.decimalSeparator(), ",");
    EXPECT_EQ(mixed.parseNumber("1,5"), 1.5);
    EXPECT_EQ(market::currencyText(Money::whole(1'234), mixed), "￥1,234");
}

class Environment : public testing::Test {
protected:
    // The order is shared with saved_ and with the values of each test row.
    static constexpr std::array<const char*, 4> variables = {"LC_ALL", "LC_MONETARY", "LC_NUMERIC",
                                                             "LANG"};

    void SetUp() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            // qgetenv gives an empty array for an unset variable as well as for an empty one, so
            // whether it is set has to be asked separately.
            saved_[i] = qEnvironmentVariableIsSet(variables[i])
                            ? std::optional<QByteArray>(qgetenv(variables[i]))
                            : std::nullopt;
        }
    }
    // Without this the last row's variables would stay in force for later tests in the process.
    void TearDown() override {
        for (std::size_t i = 0; i < variables.size(); ++i) {
            set(variables[i], saved_[i] ? saved_[i]->constData() : nullptr);
        }
    }
    // Null removes the variable; an empty string keeps it set but empty, a case that the rows try
    // too.
    static void set(const char* variable, const char* value) {
        if (value) {
            qputenv(variable, value);
        } else {
            qunsetenv(variable);
        }
    }

private:
    std::array<std::optional<QByteArray>, 4> saved_;
};

TEST_F(Environment, ChoosesTheLocaleThePosixWay) {
    struct Row {
        std::array<const char*, 4> values;  // LC_ALL, LC_MONETARY, LC_NUMERIC, LANG; null: unset
        const char* decimalSeparator;
        const char* currency;  // of -1234.5
    };
    // With only LANG=ja_JP.UTF-8 in effect, -1234.5 is a tie that goes away from zero, so the yen
    // text is (￥1,235). The unknown xx_YY falls back to the same plain form as C and POSIX.
    const Row rows[] = {
        {{nullptr, nullptr, nullptr, nullptr}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, ",", "-1.234,50\u00a0€"},
        {{nullptr, "ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"}, ",", "(￥1,235)"},
        {{nullptr, "ja_JP.UTF-8", nullptr, "en_US.UTF-8"}, ".", "(￥1,235)"},
        {{nullptr, nullptr, "de_DE@euro", "en_US.UTF-8"}, ",", "($1,234.50)"},
        {{"en_US.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}, ".", "($1,234.50)"},
        {{"", "", "", "ja_JP.UTF-8"}, ".", "(￥1,235)"},
        {{"C", nullptr, nullptr, "de_DE.UTF-8"}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "POSIX"}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, ".", "-1234.50"},
        {{nullptr, nullptr, nullptr, "xx_YY"}, ".", "-1234.50"},
    };
    for (const Row& row : rows) {
        // Writing all four, nulls included, clears what the row before had set.
        for (std::size_t i = 0; i < variables.size(); ++i) {
            set(variables[i], row.values[i]);
        }
        // Has to follow the loop above, since the locales are chosen from the variables as they
        // stand at this call.
        const QtLocale locale = QtLocale::fromEnvironment();
        const std::string where = std::string("LC_ALL=") + (row.values[0] ? row.values[0] : "-") +
                                  " LC_MONETARY=" + (row.values[1] ? row.values[1] : "-") +
                                  " LC_NUMERIC=" + (row.values[2] ? row.values[2] : "-") +
                                  " LANG=" + (row.values[3] ? row.values[3] : "-");
        // The separator checks the choice for numbers and the currency text the one for money, so
        // each can fail alone.
        EXPECT_EQ(locale.decimalSeparator(), row.decimalSeparator) << where;
        EXPECT_EQ(market::currencyText(Money::fromRaw(-12'345'000), locale), row.currency) << where;
    }
}

}  // namespace
