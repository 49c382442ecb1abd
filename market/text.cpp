#include "market/text.h"

#include <cmath>
#include <cstdint>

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

// The digits of a number, zero-padded on the left to at least minimumWidth.
std::string asciiDigits(std::uint64_t number, int minimumWidth = 1) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + number % 10));
        number /= 10;
    } while (number != 0);
    if (static_cast<int>(digits.size()) < minimumWidth) {
        digits.insert(0, static_cast<std::size_t>(minimumWidth) - digits.size(), '0');
    }
    return digits;
}

std::string plainTextOf(bool negative, std::uint64_t magnitude, std::string_view separator) {
    std::string text = negative ? "-" : "";
    text += asciiDigits(magnitude / rawPerUnit);
    if (const std::uint64_t fraction = magnitude % rawPerUnit; fraction != 0) {
        std::string digits = asciiDigits(fraction, fractionDigits);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += separator;
        text += digits;
    }
    return text;
}

// Inserts the group separator into a run of whole digits, counting from the right.
std::string grouped(const std::string& digits, const CurrencyFormat& format) {
    const int primary = format.primaryGroupSize;
    const int secondary = format.secondaryGroupSize > 0 ? format.secondaryGroupSize : primary;
    const int length = static_cast<int>(digits.size());
    if (primary <= 0 || length < primary + format.minimumGroupingDigits) {
        return digits;
    }
    std::string text;
    int groupEnd = length;
    int groupSize = primary;
    while (groupEnd > groupSize) {
        text.insert(0, format.groupSeparator + digits.substr(groupEnd - groupSize, groupSize));
        groupEnd -= groupSize;
        groupSize = secondary;
    }
    return digits.substr(0, groupEnd) + text;
}

std::string inLocaleDigits(const std::string& ascii, const CurrencyFormat& format) {
    std::string text;
    for (char c : ascii) {
        if (c >= '0' && c <= '9') {
            text += format.digits[static_cast<std::size_t>(c - '0')];
        } else {
            text += c;
        }
    }
    return text;
}

// Reads one or more ASCII digits at the front of text into number, with overflow checked.
// Returns how many characters it read; 0 when there is no digit or the number overflows.
std::size_t readDigits(std::string_view text, std::uint64_t& number) {
    number = 0;
    std::size_t count = 0;
    while (count < text.size() && text[count] >= '0' && text[count] <= '9') {
        const auto digit = static_cast<std::uint64_t>(text[count] - '0');
        if (__builtin_mul_overflow(number, 10, &number) ||
            __builtin_add_overflow(number, digit, &number)) {
            return 0;
        }
        ++count;
    }
    return count;
}

}  // namespace

std::string plainText(Money value, const Locale& locale) {
    return plainTextOf(value.raw() < 0, magnitudeOf(value), locale.decimalSeparator());
}

std::string plainText(const SpreadValue& value, const Locale& locale) {
    if (value.isEmpty()) {
        return {};
    }
    return plainTextOf(value.isNegative(), value.magnitude(), locale.decimalSeparator());
}

std::string currencyText(Money value, const Locale& locale) {
    return currencyText(value, locale.currencyFormat());
}

std::string currencyText(Money value, const CurrencyFormat& format) {
    const std::uint64_t magnitude = magnitudeOf(value);
    const int shownFraction = format.decimals < fractionDigits ? format.decimals : fractionDigits;
    const int padding = format.decimals - shownFraction;

    // Rounding the size rounds a half away from zero on either side.
    const std::uint64_t dropped = powerOfTen(fractionDigits - shownFraction);
    std::uint64_t shown = magnitude / dropped;
    if (2 * (magnitude % dropped) >= dropped) {
        ++shown;
    }
    const std::uint64_t fractionUnit = powerOfTen(shownFraction);

    std::string number = grouped(asciiDigits(shown / fractionUnit), format);
    if (format.decimals > 0) {
        std::string fraction = asciiDigits(shown % fractionUnit, shownFraction);
        fraction.resize(fraction.size() + static_cast<std::size_t>(padding), '0');
        number = inLocaleDigits(number, format) + format.decimalSeparator +
                 inLocaleDigits(fraction, format);
    } else {
        number = inLocaleDigits(number, format);
    }
    if (value.raw() < 0) {
        return format.negativePrefix + number + format.negativeSuffix;
    }
    return format.positivePrefix + number + format.positiveSuffix;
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
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    std::uint64_t whole = 0;
    const std::size_t wholeLength = readDigits(text, whole);
    if (wholeLength == 0) {
        return std::nullopt;
    }
    text.remove_prefix(wholeLength);

    std::uint64_t fraction = 0;
    int fractionLength = 0;
    const std::string_view separator = locale.decimalSeparator();
    if (!text.empty()) {
        if (separator.empty() || !text.starts_with(separator)) {
            return std::nullopt;
        }
        text.remove_prefix(separator.size());
        fractionLength = static_cast<int>(readDigits(text, fraction));
        if (fractionLength == 0 || fractionLength > fractionDigits ||
            text.size() != static_cast<std::size_t>(fractionLength)) {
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
