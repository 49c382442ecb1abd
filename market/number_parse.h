#pragma once

// How a unit box's text reads as a number, the same under every locale service: the rule is
// written once here, and each service gives only its locale's symbols.
//
// - White space around the number is ignored (spaces, tabs, line breaks, no-break spaces).
// - One sign may lead: '-', the minus sign U+2212, or '+'.
// - Digits are the locale's own or ASCII ones, mixed as a player may type them.
// - The locale's decimal separator may appear once, with digits on one side of it at least.
// - The locale's group separator may stand only left of the decimal separator, where the locale
//   groups: the last group as long as its primary size, the others as long as its secondary
//   size, the first one to that size (de_DE reads "1.500" as 1500 and refuses "1.50"). Where the
//   locale groups with a no-break space, a plain space is taken for it, as a keyboard types it.
//   A locale that does not group (the C locale) takes no group separator.
// - Nothing else: no exponent, no infinity or NaN, no currency sign, no text after the number.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace market {

struct NumberSymbols {
    std::string decimalSeparator = ".";
    std::string groupSeparator;  // empty: the locale does not group
    std::size_t primaryGroupSize = 3;
    std::size_t secondaryGroupSize = 3;
    std::array<std::string, 10> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
};

// Reads the decimal text that the parse has checked and written in ASCII ("-1500.25": a '-' where
// it is negative, digits, a '.' before a fraction) as a double, correctly rounded; NaN where it
// cannot. The page reads it with the browser's own number parse, which spares its module the C
// library's.
using DecimalReader = double (*)(const std::string& plainDecimal);

// strtod, by the program's LC_NUMERIC.
double readDecimalWithStrtod(const std::string& plainDecimal);

std::optional<double> parseLocaleNumber(std::string_view text, const NumberSymbols& symbols,
                                        DecimalReader read = readDecimalWithStrtod);

}  // namespace market
