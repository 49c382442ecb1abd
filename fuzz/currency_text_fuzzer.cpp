// The currency text of Money values the fuzzer makes from its bytes, eight to a value, in every
// locale: it never crashes; its digits, read as ASCII, are the value's size rounded to the
// currency's decimals with a half going to the even neighbour; an amount that rounds to zero
// shows as zero does, with no minus; and any other amount shows otherwise than its negation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_locales.h"
#include "market/text.h"

namespace {

using market::Money;

// The ASCII digits of the text, and nothing else.
std::string digitsOf(const std::string& text, const market::Locale& locale) {
    std::string digits;
    for (const char c : fuzz::withAsciiDigits(text, locale)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

// The value's size at the given decimals (at most four), a half to the even neighbour.
unsigned __int128 roundedSize(Money value, int decimals) {
    const std::int64_t raw = value.raw();
    const unsigned __int128 size =
        raw < 0 ? 0 - static_cast<unsigned __int128>(raw) : static_cast<unsigned __int128>(raw);
    unsigned __int128 dropped = 1;
    for (int shown = decimals; shown < 4; ++shown) {
        dropped *= 10;
    }
    const unsigned __int128 kept = size / dropped;
    const unsigned __int128 rest = size % dropped;
    const bool up = 2 * rest > dropped || (2 * rest == dropped && kept % 2 == 1);
    return kept + (up ? 1 : 0);
}

// The digits the text must show: the rounded size with at least one whole digit.
std::string expectedDigits(unsigned __int128 size, int decimals) {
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

void check(Money value, const market::Locale& locale) {
    const std::string zero = market::currencyText(Money(), locale);
    // The text of zero shows the currency's decimals and one whole digit.
    const int decimals = static_cast<int>(digitsOf(zero, locale).size()) - 1;
    FUZZ_CHECK(decimals >= 0 && decimals <= 4);

    const std::string text = market::currencyText(value, locale);
    const unsigned __int128 size = roundedSize(value, decimals);
    FUZZ_CHECK(digitsOf(text, locale) == expectedDigits(size, decimals));
    if (size == 0) {
        FUZZ_CHECK(text == zero);
    } else if (value != Money::lowest()) {
        FUZZ_CHECK(text != market::currencyText(Money::fromRaw(-value.raw()), locale));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Money> values = fuzz::moneyValues(data, size);
    for (const market::Locale* locale : fuzz::locales()) {
        for (const Money value : values) {
            check(value, *locale);
        }
    }
    return 0;
}
