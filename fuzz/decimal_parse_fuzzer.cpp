// The decimal parse of the spread, on any bytes after the first, which picks the locale: it never
// crashes; what it reads is the number the text spells, its plain text reads back to the same
// value, and the spread parse agrees with it. The first bytes also make Money values and a spread
// of two of them, whose plain text must read back to the same value.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_locales.h"
#include "market/quotes.h"
#include "market/text.h"

namespace {

using market::Money;
using market::SpreadValue;

// The text read by hand: an optional minus, digits, and the separator with one to four digits;
// the digits are ASCII or the locale's.
std::optional<SpreadValue> spelled(std::string_view original, const market::Locale& locale) {
    const std::string ascii = fuzz::withAsciiDigits(original, locale);
    std::string_view text = ascii;
    const std::string_view separator = locale.decimalSeparator();
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
    const std::string_view whole = text.substr(0, at);
    const std::string_view fraction =
        at == std::string_view::npos ? std::string_view() : text.substr(at + separator.size());
    const auto digitsOnly = [](std::string_view digits) {
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digitsOnly(whole) || (at != std::string_view::npos && !digitsOnly(fraction)) ||
        fraction.size() > 4) {
        return std::nullopt;
    }
    unsigned __int128 size = 0;
    for (const char digit : whole) {
        size = size * 10 + static_cast<unsigned>(digit - '0');
        if (size > UINT64_MAX) {
            return std::nullopt;
        }
    }
    std::string padded(fraction);
    padded.resize(4, '0');
    for (const char digit : padded) {
        size = size * 10 + static_cast<unsigned>(digit - '0');
    }
    if (size > UINT64_MAX) {
        return std::nullopt;
    }
    return SpreadValue::fromParts(negative, static_cast<std::uint64_t>(size));
}

void roundTrip(const SpreadValue& value, const market::Locale& locale) {
    const std::optional<SpreadValue> back =
        market::parseDecimal(market::plainText(value, locale), locale);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<fuzz::Input> input = fuzz::inputOf(data, size);
    if (!input) {
        return 0;
    }
    const market::Locale& locale = input->locale;
    const std::string_view text = input->text();
    std::int64_t raw[2] = {0, 0};
    std::memcpy(raw, input->data, input->size < sizeof raw ? input->size : sizeof raw);
    const Money a = Money::fromRaw(raw[0]);
    const Money b = Money::fromRaw(raw[1]);

    const std::optional<SpreadValue> read = market::parseDecimal(text, locale);
    const std::optional<SpreadValue> byHand = spelled(text, locale);
    FUZZ_CHECK(read.has_value() == byHand.has_value());
    if (read) {
        FUZZ_CHECK(!read->isEmpty());
        FUZZ_CHECK(*read == *byHand);
        roundTrip(*read, locale);
    }
    FUZZ_CHECK(market::parseSpread(text, locale) == read.value_or(SpreadValue()));

    roundTrip(SpreadValue::of(a), locale);
    roundTrip(SpreadValue::difference(a, b), locale);
    FUZZ_CHECK(market::parseSpread(market::spreadText(a, b, locale), locale) ==
               SpreadValue::difference(a, b));
    return 0;
}
