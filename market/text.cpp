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

// Room for the digits of any 64-bit number.
constexpr int maxDigits = 20;

// Writes the digits of a number, zero-padded on the left to at least minimumWidth (at most
// maxDigits), at the end of buffer; returns where they begin. Built backwards in place, since
// these texts are written on every tick of a game.
char* writeDigits(char* bufferEnd, std::uint64_t number, int minimumWidth = 1) {
    char* first = bufferEnd;
    do {
        *--first = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (bufferEnd - first < minimumWidth) {
        *--first = '0';
    }
    return first;
}

void appendDigits(std::string& text, std::uint64_t number, int minimumWidth = 1) {
    char buffer[maxDigits];
    char* const end = buffer + maxDigits;
    const char* first = writeDigits(end, number, minimumWidth);
    text.append(first, static_cast<std::size_t>(end - first));
}

std::string plainTextOf(bool negative, std::uint64_t magnitude, std::string_view separator) {
    // No reserve: the usual texts fit in the string's own small buffer and need no allocation.
    std::string text;
    if (negative) {
        text += '-';
    }
    appendDigits(text, magnitude / rawPerUnit);
    if (std::uint64_t fraction = magnitude % rawPerUnit; fraction != 0) {
        int width = fractionDigits;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        text += separator;
        appendDigits(text, fraction, width);
    }
    return text;
}

bool writesAsciiDigits(const CurrencyFormat& format) {
    for (std::size_t digit = 0; digit < format.digits.size(); ++digit) {
        const std::string& written = format.digits[digit];
        if (written.size() != 1 || written[0] != static_cast<char>('0' + digit)) {
            return false;
        }
    }
    return true;
}

// Appends ascii with each ASCII digit in it written as the locale's digit.
void appendInLocaleDigits(std::string& text, std::string_view ascii, const CurrencyFormat& format,
                          bool asciiDigits) {
    if (asciiDigits) {
        text += ascii;
        return;
    }
    for (const char c : ascii) {
        if (c >= '0' && c <= '9') {
            text += format.digits[static_cast<std::size_t>(c - '0')];
        } else {
            text += c;
        }
    }
}

// Appends a run of whole digits with the group separator between its groups, counting from the
// right, every character in the locale's digits.
void appendGrouped(std::string& text, std::string_view digits, const CurrencyFormat& format,
                   bool asciiDigits) {
    const int primary = format.primaryGroupSize;
    const int secondary = format.secondaryGroupSize > 0 ? format.secondaryGroupSize : primary;
    const int length = static_cast<int>(digits.size());
    if (primary <= 0 || length < primary + format.minimumGroupingDigits) {
        appendInLocaleDigits(text, digits, format, asciiDigits);
        return;
    }
    // Where each group begins, from the right; the leftmost group is what is left over.
    int groupStarts[maxDigits];
    int groups = 0;
    int groupEnd = length;
    int groupSize = primary;
    while (groupEnd > groupSize) {
        groupEnd -= groupSize;
        groupStarts[groups++] = groupEnd;
        groupSize = secondary;
    }
    appendInLocaleDigits(text, digits.substr(0, static_cast<std::size_t>(groupEnd)), format,
                         asciiDigits);
    for (int group = groups - 1; group >= 0; --group) {
        const int begin = groupStarts[group];
        const int end = group > 0 ? groupStarts[group - 1] : length;
        appendInLocaleDigits(text, format.groupSeparator, format, asciiDigits);
        appendInLocaleDigits(
            text,
            digits.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)),
            format, asciiDigits);
    }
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

    const bool negative = value.raw() < 0;
    const std::string& prefix = negative ? format.negativePrefix : format.positivePrefix;
    const std::string& suffix = negative ? format.negativeSuffix : format.positiveSuffix;
    const bool asciiDigits = writesAsciiDigits(format);

    char wholeBuffer[maxDigits];
    char* const wholeEnd = wholeBuffer + maxDigits;
    const char* wholeFirst = writeDigits(wholeEnd, shown / fractionUnit);

    std::string text;
    text += prefix;
    appendGrouped(text,
                  std::string_view(wholeFirst, static_cast<std::size_t>(wholeEnd - wholeFirst)),
                  format, asciiDigits);
    if (format.decimals > 0) {
        text += format.decimalSeparator;
        char fractionBuffer[maxDigits];
        char* const fractionEnd = fractionBuffer + maxDigits;
        const char* fractionFirst = writeDigits(fractionEnd, shown % fractionUnit, shownFraction);
        appendInLocaleDigits(
            text,
            std::string_view(fractionFirst, static_cast<std::size_t>(fractionEnd - fractionFirst)),
            format, asciiDigits);
        for (int zero = 0; zero < padding; ++zero) {
            appendInLocaleDigits(text, "0", format, asciiDigits);
        }
    }
    text += suffix;
    return text;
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
