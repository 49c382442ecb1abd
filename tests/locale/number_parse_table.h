#pragma once

// How a unit box's text reads under a locale (market/number_parse.h), one row a case: the
// desktop's ICU locale and the browser's Intl locale both pass every row (the browser has no C
// locale, and skips its rows). A locale is named as POSIX does; the browser takes it as a language
// tag ("de_DE" as "de-DE").

#include <optional>
#include <string_view>
#include <vector>

namespace locale_table {

using namespace std::string_view_literals;

struct NumberParseRow {
    const char* locale;
    std::string_view text;  // whole, a NUL in it too
    std::optional<double> number;
};

inline const std::vector<NumberParseRow>& numberParseRows() {
    static const std::vector<NumberParseRow> rows = {
        {"en_US", "10", 10.0},
        {"en_US", " 12\t", 12.0},
        {"en_US", "\u00a012\u00a0", 12.0},
        {"en_US", "1.5", 1.5},
        {"en_US", ".5", 0.5},
        {"en_US", "5.", 5.0},
        {"en_US", "1,500", 1500.0},
        {"en_US", "12,345,678", 12345678.0},
        {"en_US", "1,500.25", 1500.25},
        {"en_US", "-1", -1.0},
        {"en_US", "\u22121", -1.0},
        {"en_US", "+3", 3.0},
        {"en_US", "1,5", std::nullopt},
        {"en_US", "1,50", std::nullopt},
        {"en_US", ",500", std::nullopt},
        {"en_US", "1,500.5,0", std::nullopt},
        {"en_US", "1 000", std::nullopt},
        {"en_US", "1e2", std::nullopt},
        {"en_US", "1e-400", std::nullopt},
        {"en_US", "+", std::nullopt},
        {"en_US", "-", std::nullopt},
        {"en_US", "+-1", std::nullopt},
        {"en_US", "", std::nullopt},
        {"en_US", "   ", std::nullopt},
        {"en_US", "ten", std::nullopt},
        {"en_US", "10 units", std::nullopt},
        {"en_US", "$10", std::nullopt},
        {"en_US", "0x10", std::nullopt},
        {"en_US", "1.5.", std::nullopt},
        {"en_US", "1.2.3", std::nullopt},
        // A second decimal separator where the first one's runs could pass for groups.
        {"en_US", "12.345.678", std::nullopt},
        {"en_US", "1.500.25", std::nullopt},
        {"en_US", "\xff", std::nullopt},
        {"en_US", "inf", std::nullopt},
        {"en_US", "\u221e", std::nullopt},
        {"en_US", "NaN", std::nullopt},
        // A NUL is a character like any other, which no number holds.
        {"en_US", "1\0002"sv, std::nullopt},
        {"en_US", "5\0005"sv, std::nullopt},
        {"en_US", "5\0"sv, std::nullopt},
        {"en_US", "\0005"sv, std::nullopt},
        {"en_US", "\0"sv, std::nullopt},
        {"de_DE", "1,5\0"sv, std::nullopt},
        {"de_DE", "1.500", 1500.0},
        {"de_DE", "1.500,25", 1500.25},
        {"de_DE", "1,5", 1.5},
        {"de_DE", "1.5", std::nullopt},
        {"de_DE", "12,345,678", std::nullopt},
        {"de_DE", "1,500,25", std::nullopt},
        {"de_DE", "1,5e3", std::nullopt},
        {"fr_FR", "1\u202f500", 1500.0},
        {"fr_FR", "1 500", 1500.0},
        {"fr_FR", "0,5", 0.5},
        {"fr_FR", "0.5", std::nullopt},
        {"hi_IN", "12,34,567", 1234567.0},
        {"hi_IN", "1,234,567", std::nullopt},
        {"ar_EG", "\u0661\u066b\u0665", 1.5},
        {"ar_EG", "\u0661\u0665", 15.0},
        {"ar_EG", "15", 15.0},
        {"mr_IN", "\u0967.\u096b", 1.5},
        {"mr_IN", "1.5", 1.5},
        {"mr_IN", "\u0967\u0966", 10.0},
        {"fa_IR", "\u06f1\u066b\u06f5", 1.5},
        {"C", "0.5", 0.5},
        {"C", "10", 10.0},
        {"C", "1,000", std::nullopt},
        {"C", "1,5", std::nullopt},
        {"C", "1e-400", std::nullopt},
    };
    return rows;
}

}  // namespace locale_table
