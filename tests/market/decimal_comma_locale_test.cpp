#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "market/number_parse.h"

namespace {

// The desktop's toolkit sets LC_NUMERIC from the environment; a decimal-comma locale there must not
// change what a unit box reads. CTest builds a de_DE locale for this test into the build tree and
// points LOCPATH at it, since a fresh machine has none generated.
TEST(NumberParse, ReadsTheSameUnderADecimalCommaCLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "no de_DE.UTF-8 locale: run this test through CTest, which builds one";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const market::NumberSymbols pointSymbols;
    market::NumberSymbols commaSymbols;
    commaSymbols.decimalSeparator = ",";
    const std::optional<double> withPoint = market::parseLocaleNumber("1234.25", pointSymbols);
    const std::optional<double> withComma = market::parseLocaleNumber("-0,5", commaSymbols);
    const std::optional<double> pointUnderComma = market::parseLocaleNumber("0,5", pointSymbols);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(withPoint, 1234.25);
    EXPECT_EQ(withComma, -0.5);
    EXPECT_EQ(pointUnderComma, std::nullopt);
}

}  // namespace
