/*
 * Turns the raw bytes of a fuzz input into a locale and Money values, and rewrites digits between
 * a locale's own forms and ASCII so that the checks can compare texts. An Input owns nothing: its
 * locale belongs to a list that lives as long as the process, and its data points into the
 * caller's bytes, so it must not outlive them.
 */
#include "fuzz/fuzz_locales.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fuzz {

namespace {

const std::vector<std::unique_ptr<korvo::IcuLocale>>& locales() {
    static const std::vector<std::unique_ptr<korvo::IcuLocale>> held = [] {
        std::vector<std::unique_ptr<korvo::IcuLocale>> built;
        for (const char* name :
             {"C", "en_US", "de_DE", "fr_FR", "de_CH", "hi_IN", "ar_EG", "mr_IN", "fa_IR"}) {
            // Each locale has its own allocation, so a reference to it stays good however the
            // vector moves its pointers.
            built.push_back(std::make_unique<korvo::IcuLocale>(name));
            // ICU's parts are built on their first use: here, not in the first inputs.
            built.back()->currencyText(market::Money());
            built.back()->parseNumber("0.5");
        }
        return built;
    }();
    return held;
}

}  // namespace

std::optional<Input> inputOf(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return std::nullopt;
    }
    const auto& all = locales();
    // The remainder keeps any byte in range: with nine locales, 0 and 9 both pick "C". An input of
    // one byte leaves size 0.
    return Input{*all[data[0] % all.size()], data + 1, size - 1};
}

std::vector<market::Money> moneyValues(const std::uint8_t* data, std::size_t size) {
    std::vector<market::Money> values;
    for (std::size_t at = 0; at + sizeof(std::int64_t) <= size; at += sizeof(std::int64_t)) {
        std::int64_t raw = 0;
        // Copied rather than read through a cast pointer, since the bytes may have any alignment.
        std::memcpy(&raw, data + at, sizeof raw);
        values.push_back(market::Money::fromRaw(raw));
    }
    return values;
}

std::string withAsciiDigits(std::string_view text, const market::Locale& locale) {
    const std::array<std::string, 10>& digits = locale.digits();
    std::string ascii;
    ascii.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = 1;
        char c = text.front();
        // An ASCII byte starts no digit but an ASCII one; the first and the last byte decide
        // most misses, as a numbering system's digits differ in their last.
        for (std::size_t digit = 0; digit < digits.size() && (c & 0x80) != 0; ++digit) {
            const std::string& written = digits[digit];
            if (!written.empty() && written.size() <= text.size() && written.front() == c &&
                written.back() == text[written.size() - 1] && text.starts_with(written)) {
                length = written.size();
                c = static_cast<char>('0' + digit);
                break;
            }
        }
        // A byte that starts no digit goes over alone, so other characters of several bytes pass
        // unchanged, byte by byte.
        ascii += c;
        text.remove_prefix(length);
    }
    return ascii;
}

std::string withLocaleDigits(std::string_view text, const market::Locale& locale) {
    const std::array<std::string, 10>& digits = locale.digits();
    std::string written;
    written.reserve(text.size());
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            written += digits[static_cast<std::size_t>(c - '0')];
        } else {
            written += c;
        }
    }
    return written;
}

void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace fuzz
