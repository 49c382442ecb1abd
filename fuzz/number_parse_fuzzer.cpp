// The number parse of the unit boxes, on any text a box can hold (the bytes after the first,
// which picks the locale), in that locale. It never crashes and gives only finite numbers; the
// unit count is the number times 96 rounded down, plus 5, whole, or nothing exactly when that
// leaves the Money range. The checks that make a finding real: the text reads the same with its
// digits written as ASCII ones or as the locale's own; and a number that is a Money amount, and
// the unit count, write a plain text that reads back to them.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_locales.h"
#include "market/quotes.h"
#include "market/text.h"
#include "window/layout.h"

namespace {

using market::Money;

// The longest text a unit box takes, in characters.
constexpr int boxLength = korvo::layout.controls[korvo::control::txtAsk.index].maxLength;
static_assert(boxLength == korvo::layout.controls[korvo::control::txtBid.index].maxLength);

int characters(std::string_view text) {
    int count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return count;
}

// The same reading: both none, or the same number (a NaN reads as a NaN).
bool sameReading(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return *a == *b || (std::isnan(*a) && std::isnan(*b));
}

// The plain text of the amount, read back by the number parse, is the number it stands for.
void readsBack(Money amount, double number, const market::Locale& locale) {
    const std::optional<double> back =
        market::parseNumber(market::plainText(amount, locale), locale);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<fuzz::Input> input = fuzz::inputOf(data, size);
    if (!input) {
        return 0;
    }
    const std::string_view text = input->text();
    if (characters(text) > boxLength) {
        return -1;  // no unit box holds it, so it never reaches the parse
    }
    const market::Locale& locale = input->locale;

    const std::optional<double> number = market::parseNumber(text, locale);
    FUZZ_CHECK(
        sameReading(market::parseNumber(fuzz::withAsciiDigits(text, locale), locale), number));
    FUZZ_CHECK(
        sameReading(market::parseNumber(fuzz::withLocaleDigits(text, locale), locale), number));

    const std::optional<Money> units = market::quoteUnits(text, locale);
    if (!number) {
        FUZZ_CHECK(!units);
        return 0;
    }
    FUZZ_CHECK(std::isfinite(*number));
    // Exact in a double up to 2^53 ten-thousandths: beyond, the amount is not the number.
    constexpr double exactRaw = 9007199254740992.0;
    if (const std::optional<Money> amount = Money::fromReal(*number);
        amount && std::abs(static_cast<double>(amount->raw())) <= exactRaw &&
        static_cast<double>(amount->raw()) / Money::rawPerUnit == *number) {
        readsBack(*amount, *number, locale);
    }

    constexpr double largestWhole = 922337203685477.0;  // the largest whole Money
    const double expected = std::floor(*number * 96.0) + 5.0;
    const bool inRange = expected >= -largestWhole && expected <= largestWhole;
    FUZZ_CHECK(units.has_value() == inRange);
    if (units) {
        FUZZ_CHECK(units->isWhole());
        FUZZ_CHECK(units->raw() / Money::rawPerUnit == static_cast<std::int64_t>(expected));
        // Whole units are exact in a double.
        readsBack(*units, static_cast<double>(units->raw() / Money::rawPerUnit), locale);
    }
    return 0;
}
