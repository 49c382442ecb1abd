#pragma once

// The currency texts of one locale, written from forms that ICU made once.
//
// ICU's formatting pipeline costs some 4,000 instructions a text, and the game writes a price or
// its cash on every beat and every deal. Between two amounts of the same shape (the same sign
// and the same number of whole digits once rounded to the currency's decimals) ICU's text
// differs only in its digits: the grouping depends on the count of digits, the affixes and the
// currency spacing on the sign. So each shape is formatted by ICU once, for an amount whose
// every digit is known, and the place of each digit in the text is noted; later amounts of that
// shape take that text with their own digits in those places. A second amount, differing from
// the first in every digit, is formatted to check the places; a shape whose check fails, and a
// currency that ICU rounds other than to its decimals with a half to the even neighbour, are
// formatted by ICU every time. All thirty shapes are cut when the form is made, at the first
// currency text (some sixty texts of ICU's, 3.3 M instructions), so that a text needs no lock.

#include <unicode/numberformatter.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "market/money.h"

namespace korvo {

class CurrencyForm {
public:
    // decimals: those the formatter rounds to, a half going to the even neighbour; empty when
    // it rounds otherwise. digits: the formatter's digits zero to nine, in UTF-8.
    CurrencyForm(icu::number::LocalizedNumberFormatter formatter, std::optional<int> decimals,
                 std::array<std::string, 10> digits);

    // The same text as icuText(value), byte for byte.
    std::string text(market::Money value) const;

    // ICU's own text of the amount, formatted afresh.
    std::string icuText(market::Money value) const;

private:
    // A text of one shape: ICU's text of an amount of that shape, and where in it each digit
    // stands, most significant first. Every digit of the locale takes the same bytes.
    struct Form {
        std::string text;
        std::vector<std::size_t> digitAt;
    };

    // 2^63 ten-thousandths have 15 whole digits; a rounding up can add none to them.
    static constexpr int mostWholeDigits = 15;

    // The size of the amount rounded to the currency's decimals, in its minor units.
    std::uint64_t minorUnits(market::Money value) const;
    std::optional<Form> cut(bool negative, int wholeDigits) const;
    std::string filled(const Form& form, std::uint64_t minor) const;

    icu::number::LocalizedNumberFormatter formatter_;
    std::optional<int> decimals_;
    std::array<std::string, 10> digits_;
    // By sign (not negative first) and count of whole digits; empty where the cut failed its
    // check, and the text is then ICU's.
    std::array<std::optional<Form>, 2 * mostWholeDigits> shapes_;
};

}  // namespace korvo
