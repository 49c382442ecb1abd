#include "market/text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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
    constexpr std::uint64_t small[] = {1, 10, 100, 1000, 10000};
    if (exponent >= 0 && exponent <= fractionDigits) {
        return small[exponent];
    }
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// Room for the digits of any 64-bit number.
constexpr int maxDigits = 20;

// Writes the digits of a number, zero-padded on the left to at least minimumWidth (at most
// maxDigits), at the end of buffer; returns where they begin.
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

// A text written from its last character to its first, on the stack while it fits, and made a
// string once at the end: these texts are written on every tick of a game, and built this way
// each piece is copied once, straight to its place. A text longer than the stack buffer (long
// currency signs, many-byte digits) moves to the heap.
class BackwardText {
public:
    BackwardText() = default;
    BackwardText(const BackwardText&) = delete;
    BackwardText& operator=(const BackwardText&) = delete;

    void prepend(std::string_view piece) {
        if (static_cast<std::size_t>(first_ - begin_) < piece.size()) {
            grow(piece.size());
        }
        first_ -= piece.size();
        // Most pieces are a byte or two, where a loop beats a call to memcpy.
        for (std::size_t i = 0; i < piece.size(); ++i) {
            first_[i] = piece[i];
        }
    }
    void prepend(char c) {
        if (first_ == begin_) {
            grow(1);
        }
        *--first_ = c;
    }
    // One of the locale's digits, most often a single byte.
    void prepend(const std::string& digit) {
        if (digit.size() == 1) {
            prepend(digit[0]);
        } else {
            prepend(std::string_view(digit));
        }
    }

    // The decimal digits of number, zero-padded on the left to at least minimumWidth (at most
    // maxDigits).
    void prependDigits(std::uint64_t number, int minimumWidth = 1) {
        if (first_ - begin_ < maxDigits) {
            grow(maxDigits);
        }
        first_ = writeDigits(first_, number, minimumWidth);
    }

    std::string take() const {
        return std::string(first_, static_cast<std::size_t>(end_ - first_));
    }

private:
    // Out of line, so that the common case above stays small enough to inline.
    [[gnu::noinline]] void grow(std::size_t needed) {
        const auto used = static_cast<std::size_t>(end_ - first_);
        const std::size_t capacity = 2 * (static_cast<std::size_t>(end_ - begin_) + needed);
        std::string larger(capacity, '\0');
        std::memcpy(larger.data() + capacity - used, first_, used);
        heap_ = std::move(larger);
        begin_ = heap_.data();
        end_ = begin_ + capacity;
        first_ = end_ - used;
    }

    static constexpr std::size_t stackSize = 64;
    char stack_[stackSize];
    std::string heap_;
    char* begin_ = stack_;
    char* end_ = stack_ + stackSize;
    char* first_ = end_;
};

std::string plainTextOf(bool negative, std::uint64_t magnitude, std::string_view separator) {
    BackwardText text;
    if (std::uint64_t fraction = magnitude % rawPerUnit; fraction != 0) {
        int width = fractionDigits;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        text.prependDigits(fraction, width);
        text.prepend(separator);
    }
    text.prependDigits(magnitude / rawPerUnit);
    if (negative) {
        text.prepend('-');
    }
    return text.take();
}

// Prepends ascii with each ASCII digit in it written as the locale's digit.
void prependInLocaleDigits(BackwardText& text, std::string_view ascii,
                           const CurrencyFormat& format) {
    for (std::size_t i = ascii.size(); i > 0; --i) {
        const char c = ascii[i - 1];
        if (c >= '0' && c <= '9') {
            text.prepend(format.digits[static_cast<std::size_t>(c - '0')]);
        } else {
            text.prepend(c);
        }
    }
}

// Prepends a run of whole digits with the group separator between its groups, counting from the
// right, every character in the locale's digits. The group next to the decimal separator holds
// the primary size, each further one the secondary size, and the leftmost what is left over.
void prependGrouped(BackwardText& text, std::string_view digits, const CurrencyFormat& format) {
    const int primary = format.primaryGroupSize;
    const int secondary = format.secondaryGroupSize > 0 ? format.secondaryGroupSize : primary;
    const int length = static_cast<int>(digits.size());
    if (primary <= 0 || length < primary + format.minimumGroupingDigits) {
        prependInLocaleDigits(text, digits, format);
        return;
    }
    int groupSize = primary;
    int inGroup = 0;
    for (int at = length - 1; at >= 0; --at) {
        if (inGroup == groupSize) {
            prependInLocaleDigits(text, format.groupSeparator, format);
            groupSize = secondary;
            inGroup = 0;
        }
        text.prepend(
            format.digits[static_cast<std::size_t>(digits[static_cast<std::size_t>(at)] - '0')]);
        ++inGroup;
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
    BackwardText text;
    text.prepend(negative ? format.negativeSuffix : format.positiveSuffix);
    if (format.decimals > 0) {
        for (int zero = 0; zero < padding; ++zero) {
            text.prepend(format.digits[0]);
        }
        char fractionBuffer[maxDigits];
        char* const fractionEnd = fractionBuffer + maxDigits;
        const char* fractionFirst = writeDigits(fractionEnd, shown % fractionUnit, shownFraction);
        prependInLocaleDigits(
            text,
            std::string_view(fractionFirst, static_cast<std::size_t>(fractionEnd - fractionFirst)),
            format);
        text.prepend(format.decimalSeparator);
    }
    char wholeBuffer[maxDigits];
    char* const wholeEnd = wholeBuffer + maxDigits;
    const char* wholeFirst = writeDigits(wholeEnd, shown / fractionUnit);
    prependGrouped(text,
                   std::string_view(wholeFirst, static_cast<std::size_t>(wholeEnd - wholeFirst)),
                   format);
    text.prepend(negative ? format.negativePrefix : format.positivePrefix);
    return text.take();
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
