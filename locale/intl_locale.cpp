#include "locale/intl_locale.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" {
char* forms_web_locale_description();
char* forms_web_currency_text(const char* amount);
}

namespace korvo {

namespace {

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find('\n', from);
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

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

IntlLocale IntlLocale::fromBrowser() {
    const std::unique_ptr<char, decltype(&std::free)> description(forms_web_locale_description(),
                                                                  &std::free);
    const std::vector<std::string> lines = linesOf(description.get());
    constexpr std::size_t fields = 6 + 10;
    IntlLocale locale;
    if (lines.size() != fields) {
        return locale;
    }
    locale.tag_ = lines[0];
    locale.currencyCode_ = lines[1];
    locale.decimalSeparator_ = lines[2];
    locale.groupSeparator_ = lines[3];
    locale.primaryGroupSize_ = sizeOf(lines[4]);
    locale.secondaryGroupSize_ = sizeOf(lines[5]);
    for (std::size_t digit = 0; digit < 10; ++digit) {
        locale.digits_[digit] = lines[6 + digit];
    }
    return locale;
}

std::string IntlLocale::currencyText(market::Money value) const {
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
    text.append(4 - fraction.size(), '0');
    text += fraction;
    return text;
}

std::optional<double> IntlLocale::parseNumber(std::string_view text) const {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    // The text as ASCII: digits, one '.', and a '|' where the language puts a group separator.
    std::string ascii;
    const std::string_view group = groupSeparator_;
    while (!text.empty()) {
        bool matched = false;
        for (std::size_t digit = 0; digit < 10 && !matched; ++digit) {
            const std::string& localDigit = digits_[digit];
            if (localDigit.size() > 1 && text.starts_with(localDigit)) {
                ascii += static_cast<char>('0' + digit);
                text.remove_prefix(localDigit.size());
                matched = true;
            }
        }
        if (matched) {
            continue;
        }
        if (text.starts_with(decimalSeparator_)) {
            ascii += '.';
            text.remove_prefix(decimalSeparator_.size());
        } else if (!group.empty() && text.starts_with(group)) {
            ascii += '|';
            text.remove_prefix(group.size());
        } else if (text.starts_with("\u2212")) {  // the minus sign some languages write
            ascii += '-';
            text.remove_prefix(3);
        } else {
            ascii += text.front();
            text.remove_prefix(1);
        }
    }
    std::size_t start = 0;
    if (!ascii.empty() && (ascii[0] == '-' || ascii[0] == '+')) {
        start = 1;
    }
    const std::size_t point = ascii.find('.');
    const std::size_t wholeEnd = point == std::string::npos ? ascii.size() : point;
    // Groups stand only left of the separator, each as long as the language makes them.
    if (ascii.find('|', wholeEnd) != std::string::npos) {
        return std::nullopt;
    }
    std::string plain = ascii.substr(0, start);
    std::vector<std::size_t> groups;
    std::size_t run = 0;
    for (std::size_t i = start; i < wholeEnd; ++i) {
        if (ascii[i] == '|') {
            groups.push_back(run);
            run = 0;
        } else {
            plain += ascii[i];
            ++run;
        }
    }
    if (!groups.empty()) {
        const std::size_t primary = primaryGroupSize_;
        const std::size_t secondary = secondaryGroupSize_;
        if (run != primary || groups.front() == 0 || groups.front() > secondary) {
            return std::nullopt;
        }
        for (std::size_t g = 1; g < groups.size(); ++g) {
            if (groups[g] != secondary) {
                return std::nullopt;
            }
        }
    }
    plain += ascii.substr(wholeEnd);
    // Only a sign, digits and one point may remain; strtod reads that the same in any C locale.
    if (!plain.empty() && plain[0] == '+') {
        plain.erase(0, 1);
    }
    const std::size_t digitsFrom = !plain.empty() && plain[0] == '-' ? 1 : 0;
    const std::string_view body = std::string_view(plain).substr(digitsFrom);
    const bool wellFormed = body.find_first_not_of("0123456789.") == std::string_view::npos &&
                            body.find_first_of("0123456789") != std::string_view::npos &&
                            body.find('.') == body.rfind('.');
    if (!wellFormed) {
        return std::nullopt;
    }
    const double value = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace korvo
