// The currency text of a Money value in a currency form the fuzzer makes up: any number of
// decimals, group sizes and grouping threshold, and any affixes and separators. It never
// crashes; it wears the affixes of the value's sign; and its digits, read without the affixes
// and separators, are the value rounded to the form's decimals, a half away from zero.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_locales.h"
#include "market/text.h"

namespace {

using market::Money;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::int64_t raw() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value = value << 8 | next();
        }
        return static_cast<std::int64_t>(value);
    }
    // Up to three bytes that are not ASCII digits, so the digits of the amount stay apart.
    std::string affix() {
        std::string text;
        for (int length = next() % 4; length > 0; --length) {
            const char c = static_cast<char>(next());
            text += c >= '0' && c <= '9' ? '#' : c;
        }
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The digits the text must show: the size of the value at the form's decimals, a half rounded
// up, and at least one whole digit.
std::string expectedDigits(Money value, int decimals) {
    const std::int64_t raw = value.raw();
    unsigned __int128 size =
        raw < 0 ? 0 - static_cast<unsigned __int128>(raw) : static_cast<unsigned __int128>(raw);
    if (decimals >= 4) {
        for (int shown = 4; shown < decimals; ++shown) {
            size *= 10;
        }
    } else {
        unsigned __int128 dropped = 1;
        for (int shown = decimals; shown < 4; ++shown) {
            dropped *= 10;
        }
        const unsigned __int128 rest = size % dropped;
        size = size / dropped + (2 * rest >= dropped ? 1 : 0);
    }
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(size % 10)));
        size /= 10;
    } while (size != 0);
    if (static_cast<int>(digits.size()) < decimals + 1) {
        digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
    }
    return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    market::CurrencyFormat format;
    format.decimals = bytes.next() % 9;
    format.primaryGroupSize = bytes.next() % 5;
    format.secondaryGroupSize = bytes.next() % 5;
    format.minimumGroupingDigits = 1 + bytes.next() % 3;
    format.positivePrefix = bytes.affix();
    format.positiveSuffix = bytes.affix();
    format.negativePrefix = bytes.affix();
    format.negativeSuffix = bytes.affix();
    format.decimalSeparator = bytes.affix();
    format.groupSeparator = bytes.affix();
    const Money value = Money::fromRaw(bytes.raw());

    const std::string text = market::currencyText(value, format);

    const bool negative = value.raw() < 0;
    const std::string& prefix = negative ? format.negativePrefix : format.positivePrefix;
    const std::string& suffix = negative ? format.negativeSuffix : format.positiveSuffix;
    FUZZ_CHECK(text.size() >= prefix.size() + suffix.size());
    FUZZ_CHECK(text.starts_with(prefix) && text.ends_with(suffix));
    const std::string_view number =
        std::string_view(text).substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    std::string digits;
    for (const char c : number) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    FUZZ_CHECK(digits == expectedDigits(value, format.decimals));
    return 0;
}
