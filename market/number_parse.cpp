#include "market/number_parse.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace market {

namespace {

constexpr std::string_view minusSign = "\u2212";
constexpr std::string_view noBreakSpace = "\u00a0";
constexpr std::string_view narrowNoBreakSpace = "\u202f";

// The white space that may stand around the number, as its length at the text's front or back.
std::size_t spaceAtFront(std::string_view text) {
    if (!text.empty() &&
        (text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r')) {
        return 1;
    }
    for (const std::string_view space : {noBreakSpace, narrowNoBreakSpace}) {
        if (text.starts_with(space)) {
            return space.size();
        }
    }
    return 0;
}

std::size_t spaceAtBack(std::string_view text) {
    if (!text.empty() &&
        (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
        return 1;
    }
    for (const std::string_view space : {noBreakSpace, narrowNoBreakSpace}) {
        if (text.ends_with(space)) {
            return space.size();
        }
    }
    return 0;
}

// The group separators a player may type for the locale's.
std::vector<std::string_view> groupSeparatorsOf(const NumberSymbols& symbols) {
    if (symbols.groupSeparator.empty()) {
        return {};
    }
    std::vector<std::string_view> separators{symbols.groupSeparator};
    if (symbols.groupSeparator == noBreakSpace || symbols.groupSeparator == narrowNoBreakSpace) {
        separators.insert(separators.end(), {noBreakSpace, narrowNoBreakSpace, " "});
    }
    return separators;
}

}  // namespace

double readDecimalWithStrtod(const std::string& plainDecimal) {
    // strtod reads by the program's LC_NUMERIC (the desktop's toolkit sets it from the
    // environment), so the point goes in as that locale writes it. Not a stream in the classic
    // locale: the streams and their locale facets are the larger part of the page's module.
    std::string text = plainDecimal;
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, std::localeconv()->decimal_point);
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() ? value : std::nan("");
}

std::optional<double> parseLocaleNumber(std::string_view text, const NumberSymbols& symbols,
                                        DecimalReader read) {
    while (const std::size_t space = spaceAtFront(text)) {
        text.remove_prefix(space);
    }
    while (const std::size_t space = spaceAtBack(text)) {
        text.remove_suffix(space);
    }
    // What a player types most, a few ASCII digits, reads as its whole number whatever the
    // symbols; read here without the pass over every digit form and the stream's conversion,
    // some 4,000 instructions. Fifteen digits are still exact in a double.
    constexpr std::size_t exactDigits = 15;
    if (!text.empty() && text.size() <= exactDigits &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int64_t whole = 0;
        for (const char digit : text) {
            whole = whole * 10 + (digit - '0');
        }
        return static_cast<double>(whole);
    }
    std::string ascii;
    if (text.starts_with('-') || text.starts_with('+')) {
        ascii += text.front() == '-' ? "-" : "";
        text.remove_prefix(1);
    } else if (text.starts_with(minusSign)) {
        ascii += '-';
        text.remove_prefix(minusSign.size());
    }
    const std::vector<std::string_view> groups = groupSeparatorsOf(symbols);
    // The whole part's digits between group separators, from the left.
    std::vector<std::size_t> groupLengths;
    std::size_t run = 0;
    bool separatorSeen = false;
    bool anyDigit = false;
    while (!text.empty()) {
        bool matched = false;
        for (std::size_t digit = 0; digit < 10 && !matched; ++digit) {
            for (const std::string_view form : {std::string_view(symbols.digits[digit]),
                                                std::string_view("0123456789").substr(digit, 1)}) {
                if (!form.empty() && text.starts_with(form)) {
                    ascii += static_cast<char>('0' + digit);
                    text.remove_prefix(form.size());
                    ++run;
                    anyDigit = true;
                    matched = true;
                    break;
                }
            }
        }
        if (matched) {
            continue;
        }
        if (!separatorSeen && text.starts_with(symbols.decimalSeparator)) {
            ascii += '.';
            text.remove_prefix(symbols.decimalSeparator.size());
            separatorSeen = true;
            groupLengths.push_back(run);
            run = 0;
            continue;
        }
        std::size_t groupLength = 0;
        for (const std::string_view group : groups) {
            if (text.starts_with(group)) {
                groupLength = group.size();
                break;
            }
        }
        if (groupLength == 0 || separatorSeen) {
            return std::nullopt;
        }
        groupLengths.push_back(run);
        run = 0;
        text.remove_prefix(groupLength);
    }
    if (!separatorSeen) {
        groupLengths.push_back(run);
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    // groupLengths: the whole part's runs between group separators, the last one ending at the
    // decimal separator or the end. One run: no grouping to check.
    if (groupLengths.size() > 1) {
        const std::size_t last = groupLengths.size() - 1;
        if (groupLengths[last] != symbols.primaryGroupSize || groupLengths[0] == 0 ||
            groupLengths[0] > symbols.secondaryGroupSize) {
            return std::nullopt;
        }
        for (std::size_t g = 1; g < last; ++g) {
            if (groupLengths[g] != symbols.secondaryGroupSize) {
                return std::nullopt;
            }
        }
    }
    const double value = read(ascii);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace market
