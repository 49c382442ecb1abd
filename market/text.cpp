#include "market/text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace market {

namespace {

constexpr std::uint64_t rawPerUnit = Money::rawPerUnit;
constexpr int fractionDigits = 4;

std::uint64_t magnitudeOf(Money value) {
    // Negating in unsigned arithmetic, so the lowest amount's size (2^63) does not overflow.
    const auto raw = static_cast<std::uint64_t>(value.raw());
    return value.raw() < 0 ? 0 - raw : raw;
}

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

using Digits = std::array<std::string, 10>;

// The decimal digits of number in the locale's digits, zero-padded on the left to at least
// minimumWidth.
void appendNumber(std::string& text, std::uint64_t number, const Digits& digits,
                  std::size_t minimumWidth = 1) {
    const std::string ascii = std::to_string(number);
    for (std::size_t width = ascii.size(); width < minimumWidth; ++width) {
        text += digits[0];
    }
    for (const char digit : ascii) {
        text += digits[static_cast<std::size_t>(digit - '0')];
    }
}

// The whole digits and the fraction of a magnitude, the fraction's trailing zeros dropped; a
// width of 0 when there is no fraction.
struct Parts {
    std::uint64_t whole;
    std::uint64_t fraction;
    std::size_t fractionWidth;
};

Parts partsOf(std::uint64_t magnitude) {
    Parts parts{magnitude / rawPerUnit, magnitude % rawPerUnit, 0};
    if (parts.fraction != 0) {
        parts.fractionWidth = fractionDigits;
        while (parts.fraction % 10 == 0) {
            parts.fraction /= 10;
            --parts.fractionWidth;
        }
    }
    return parts;
}

std::string plainTextOf(bool negative, std::uint64_t magnitude, const Locale& locale) {
    const Parts parts = partsOf(magnitude);
    const Digits& digits = locale.digits();
    std::string text = negative ? "-" : "";
    appendNumber(text, parts.whole, digits);
    if (parts.fractionWidth != 0) {
        text += locale.decimalSeparator();
        appendNumber(text, parts.fraction, digits, parts.fractionWidth);
    }
    return text;
}

// The value of the digit at the front of text, an ASCII one or one of the locale's, and how
// many bytes it takes; a length of 0 when text does not start with a digit.
struct DigitRead {
    int value = 0;
    std::size_t length = 0;
};

DigitRead digitAt(std::string_view text, const Digits& digits) {
    if (text.empty()) {
        return {};
    }
    if (text.front() >= '0' && text.front() <= '9') {
        return {text.front() - '0', 1};
    }
    // The first and the last byte decide most misses without a call to compare the rest: a
    // numbering system's digits share their first bytes and differ in their last.
    for (std::size_t digit = 0; digit < digits.size(); ++digit) {
        const std::string& written = digits[digit];
        if (!written.empty() && written.size() <= text.size() && written.front() == text.front() &&
            written.back() == text[written.size() - 1] && text.starts_with(written)) {
            return {static_cast<int>(digit), written.size()};
        }
    }
    return {};
}

// Reads the digits at the front of text into number, with overflow checked, and drops them from
// text. Returns how many digits it read; 0 when there is none or the number overflows.
int readDigits(std::string_view& text, const Digits& digits, bool asciiDigits,
               std::uint64_t& number) {
    number = 0;
    int count = 0;
    if (asciiDigits) {
        for (; !text.empty() && text.front() >= '0' && text.front() <= '9'; ++count) {
            if (__builtin_mul_overflow(number, 10, &number) ||
                __builtin_add_overflow(number, static_cast<std::uint64_t>(text.front() - '0'),
                                       &number)) {
                return 0;
            }
            text.remove_prefix(1);
        }
        return count;
    }
    for (DigitRead digit = digitAt(text, digits); digit.length != 0;
         digit = digitAt(text, digits)) {
        if (__builtin_mul_overflow(number, 10, &number) ||
            __builtin_add_overflow(number, static_cast<std::uint64_t>(digit.value), &number)) {
            return 0;
        }
        text.remove_prefix(digit.length);
        ++count;
    }
    return count;
}

}  // namespace

std::string plainText(Money value, const Locale& locale) {
    return plainTextOf(value.raw() < 0, magnitudeOf(value), locale);
}

std::string plainText(const SpreadValue& value, const Locale& locale) {
    if (value.isEmpty()) {
        return {};
    }
    return plainTextOf(value.isNegative(), value.magnitude(), locale);
}

std::string currencyText(Money value, const Locale& locale) {
    return locale.currencyText(value);
}

std::string counterText(Counter value) {
    return std::to_string(value);
}

std::optional<double> parseNumber(std::string_view text, const Locale& locale) {
    const std::optional<double> number = locale.parseNumber(text);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<SpreadValue> parseDecimal(std::string_view text, const Locale& locale) {
    const Digits& digits = locale.digits();
    const bool asciiDigits = locale.writesAsciiDigits();
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    std::uint64_t whole = 0;
    if (readDigits(text, digits, asciiDigits, whole) == 0) {
        return std::nullopt;
    }

    std::uint64_t fraction = 0;
    int fractionLength = 0;
    const std::string_view separator = locale.decimalSeparator();
    if (!text.empty()) {
        if (separator.empty() || !text.starts_with(separator)) {
            return std::nullopt;
        }
        text.remove_prefix(separator.size());
        fractionLength = readDigits(text, digits, asciiDigits, fraction);
        if (fractionLength == 0 || fractionLength > fractionDigits || !text.empty()) {
            return std::nullopt;
        }
    }

    std::uint64_t magnitude = 0;
    if (__builtin_mul_overflow(whole, rawPerUnit, &magnitude) ||
        __builtin_add_overflow(magnitude, fraction * powerOfTen(fractionDigits - fractionLength),
                               &magnitude)) {
        return std::nullopt;
    }
    return SpreadValue::fromParts(negative, magnitude);
}

}  // namespace market
