/*
 * Asks the page for a description of a language, splits it into lines and fills a locale from them
 * by position. Parsing then works on those stored symbols, while currency text is left to the
 * page, which gets the amount as plain ASCII decimal text. The strings the page returns are owned
 * here and released with free.
 */
#include "locale/intl_locale.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" {
char* forms_web_locale_description(const char* tag);
char* forms_web_currency_text(const char* amount);
double forms_web_decimal_value(const char* plainDecimal);
}

namespace korvo {

namespace {

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find('\n', from);
        // At the last line end is npos; substr clamps the oversized count to what remains. A
        // trailing newline therefore yields one more, empty line.
        lines.emplace_back(text.substr(from, end - from));
        if (end == std::string_view::npos) {
            return lines;
        }
        from = end + 1;
    }
}

std::size_t sizeOf(const std::string& line) {
    return static_cast<std::size_t>(std::strtoul(line.c_str(), nullptr, 10));
}

}  // namespace

IntlLocale IntlLocale::fromBrowser() {
    return described(nullptr);
}

IntlLocale IntlLocale::numbersOf(const std::string& tag) {
    return described(tag.c_str());
}

IntlLocale IntlLocale::described(const char* tag) {
    const std::unique_ptr<char, decltype(&std::free)> description(forms_web_locale_description(tag),
                                                                  &std::free);
    const std::vector<std::string> lines = linesOf(description.get());
    // Six single fields, then the ten digits from zero to nine, one per line.
    constexpr std::size_t fields = 6 + 10;
    IntlLocale locale;
    // With any other count the positions cannot be relied on, so the defaults stand whole: en-US,
    // USD and ASCII digits.
    if (lines.size() != fields) {
        return locale;
    }
    locale.tag_ = lines[0];
    locale.currencyCode_ = lines[1];
    locale.symbols_.decimalSeparator = lines[2];
    locale.symbols_.groupSeparator = lines[3];
    locale.symbols_.primaryGroupSize = sizeOf(lines[4]);
    locale.symbols_.secondaryGroupSize = sizeOf(lines[5]);
    for (std::size_t digit = 0; digit < 10; ++digit) {
        locale.symbols_.digits[digit] = lines[6 + digit];
    }
    locale.asciiDigits_ = market::areAsciiDigits(locale.symbols_.digits);
    return locale;
}

std::string IntlLocale::currencyText(market::Money value) const {
    // Neither tag_ nor symbols_ is passed, so the text does not depend on this object's fields.
    const std::unique_ptr<char, decltype(&std::free)> text(
        forms_web_currency_text(decimalText(value).c_str()), &std::free);
    return text.get();
}

std::string IntlLocale::decimalText(market::Money value) {
    const bool negative = value.raw() < 0;
    // The magnitude as unsigned, so that the lowest Money has one too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value.raw())
                                             : static_cast<std::uint64_t>(value.raw());
    constexpr auto perUnit = static_cast<std::uint64_t>(market::Money::rawPerUnit);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / perUnit);
    std::string fraction = std::to_string(magnitude % perUnit);
    text += '.';
    // A raw 50 leaves "50", so two zeros go first and the text is 0.0050, not 0.50. The 4 matches
    // rawPerUnit's four zeros.
    text.append(4 - fraction.size(), '0');
    text += fraction;
    return text;
}

std::optional<double> IntlLocale::parseNumber(std::string_view text) const {
    return market::parseLocaleNumber(text, symbols_, [](const std::string& plainDecimal) {
        return forms_web_decimal_value(plainDecimal.c_str());
    });
}

}  // namespace korvo
