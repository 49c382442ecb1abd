// The number parse of the unit boxes, on any bytes in every locale: it never crashes, it gives
// only finite numbers, and the unit count is the number times 96 rounded down, plus 5, whole,
// or nothing exactly when that leaves the Money range.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_locales.h"
#include "market/quotes.h"
#include "market/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr double largestWhole = 922337203685477.0;  // the largest whole Money
    for (const market::Locale* locale : fuzz::locales()) {
        const std::optional<double> number = market::parseNumber(text, *locale);
        const std::optional<market::Money> units = market::quoteUnits(text, *locale);
        if (!number) {
            FUZZ_CHECK(!units);
            continue;
        }
        FUZZ_CHECK(std::isfinite(*number));
        const double expected = std::floor(*number * 96.0) + 5.0;
        const bool inRange = expected >= -largestWhole && expected <= largestWhole;
        FUZZ_CHECK(units.has_value() == inRange);
        if (units) {
            FUZZ_CHECK(units->isWhole());
            FUZZ_CHECK(units->raw() / market::Money::rawPerUnit ==
                       static_cast<std::int64_t>(expected));
        }
    }
    return 0;
}
