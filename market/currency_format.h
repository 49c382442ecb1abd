#pragma once

#include <array>
#include <string>

namespace market {

// How a locale writes an amount of money. Every text is UTF-8.
struct CurrencyFormat {
    // What stands before and after the digits of a positive and of a negative amount: en_US
    // writes "$" before a positive amount, and "($" before and ")" after a negative one.
    std::string positivePrefix;
    std::string positiveSuffix;
    std::string negativePrefix;
    std::string negativeSuffix;

    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    // Digits in the group next to the decimal separator, and in each group left of it; a
    // primary size of 0 writes no groups.
    int primaryGroupSize = 3;
    int secondaryGroupSize = 3;
    // How many digits the whole part needs beyond the first group before it is grouped at all:
    // with 1, 1000 is written 1,000; with 2, it stays 1000 and 10000 becomes 10,000.
    int minimumGroupingDigits = 1;

    // The amount is rounded to this many decimals for display.
    int decimals = 2;
    // The locale's digits zero to nine.
    std::array<std::string, 10> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

    friend bool operator==(const CurrencyFormat&, const CurrencyFormat&) = default;
};

}  // namespace market
