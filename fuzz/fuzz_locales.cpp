#include "fuzz/fuzz_locales.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "locale/icu_locale.h"

namespace fuzz {

namespace {

struct Held {
    std::vector<std::unique_ptr<korvo::IcuLocale>> icu;
    std::vector<const market::Locale*> all;

    Held() {
        for (const char* name :
             {"C", "en_US", "de_DE", "fr_FR", "de_CH", "hi_IN", "ar_EG", "mr_IN", "fa_IR"}) {
            icu.push_back(std::make_unique<korvo::IcuLocale>(name));
            all.push_back(icu.back().get());
        }
    }
};

}  // namespace

std::span<const market::Locale* const> locales() {
    static const Held held;
    return held.all;
}

std::vector<market::Money> moneyValues(const std::uint8_t* data, std::size_t size) {
    std::vector<market::Money> values;
    for (std::size_t at = 0; at + sizeof(std::int64_t) <= size; at += sizeof(std::int64_t)) {
        std::int64_t raw = 0;
        std::memcpy(&raw, data + at, sizeof raw);
        values.push_back(market::Money::fromRaw(raw));
    }
    return values;
}

std::string withAsciiDigits(std::string_view text, const market::Locale& locale) {
    const std::array<std::string, 10>& digits = locale.digits();
    std::string ascii;
    while (!text.empty()) {
        std::size_t length = 1;
        char c = text.front();
        for (std::size_t digit = 0; digit < digits.size(); ++digit) {
            if (!digits[digit].empty() && text.starts_with(digits[digit])) {
                length = digits[digit].size();
                c = static_cast<char>('0' + digit);
                break;
            }
        }
        ascii += c;
        text.remove_prefix(length);
    }
    return ascii;
}

void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace fuzz
