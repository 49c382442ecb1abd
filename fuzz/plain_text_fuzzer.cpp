// The plain text of Money values the fuzzer makes from its bytes, eight to a value, in the
// locale the first byte picks: a minus sign only when negative, whole digits without a leading
// zero, a fraction of one to four digits without a trailing zero only when there is one, every
// digit the locale's own, and a decimal parse back to the same value. Two bytes more make a
// counter, whose text reads back the same.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_locales.h"
#include "market/text.h"

namespace {

using market::Money;
using market::SpreadValue;

void checkForm(Money value, const market::Locale& locale) {
    const std::string text = market::plainText(value, locale);
    if (locale.digits()[0] != "0") {
        FUZZ_CHECK(text.find_first_of("0123456789") == std::string::npos);
    }
    const std::string ascii = fuzz::withAsciiDigits(text, locale);
    const std::string_view separator = locale.decimalSeparator();
    std::string_view rest = ascii;
    FUZZ_CHECK(rest.starts_with('-') == (value.raw() < 0));
    if (rest.starts_with('-')) {
        rest.remove_prefix(1);
    }
    const std::size_t at = rest.find(separator);
    const std::string_view whole = rest.substr(0, at);
    FUZZ_CHECK(!whole.empty() && whole.find_first_not_of("0123456789") == std::string_view::npos);
    FUZZ_CHECK(whole.size() == 1 || whole.front() != '0');
    const bool fractional = value.raw() % Money::rawPerUnit != 0;
    FUZZ_CHECK((at != std::string_view::npos) == fractional);
    if (fractional) {
        const std::string_view fraction = rest.substr(at + separator.size());
        FUZZ_CHECK(fraction.size() >= 1 && fraction.size() <= 4);
        FUZZ_CHECK(fraction.find_first_not_of("0123456789") == std::string_view::npos);
        FUZZ_CHECK(fraction.back() != '0');
    }
    const std::optional<SpreadValue> back = market::parseDecimal(text, locale);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == SpreadValue::of(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<fuzz::Input> input = fuzz::inputOf(data, size);
    if (!input) {
        return 0;
    }
    for (const Money value : fuzz::moneyValues(input->data, input->size)) {
        checkForm(value, input->locale);
    }
    FUZZ_CHECK(market::plainText(SpreadValue(), input->locale).empty());
    if (input->size % sizeof(std::int64_t) >= sizeof(market::Counter)) {
        market::Counter counter = 0;
        std::memcpy(&counter, input->data + input->size - sizeof counter, sizeof counter);
        const std::string text = market::counterText(counter);
        int back = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
        FUZZ_CHECK(error == std::errc() && end == text.data() + text.size() && back == counter);
    }
    return 0;
}
