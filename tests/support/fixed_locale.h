#pragma once

// The game's locale on a fixed name instead of the environment, for tests and benches. By default
// it is en_US: "$1,234.57", "-$95.00", a decimal point, and "1,500" read as 1500; decimalComma()
// is de_DE: "1.234,57 €", "-95,00 €", a decimal comma, and "1.500" read as 1500.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "locale/icu_locale.h"
#include "market/locale.h"

namespace test_support {

class FixedLocale final : public market::Locale {
public:
    FixedLocale() : FixedLocale("en_US") {}
    explicit FixedLocale(std::string_view name) : locale_(name) {}

    static FixedLocale decimalComma() { return FixedLocale("de_DE"); }

    std::string currencyText(market::Money value) const override {
        return locale_.currencyText(value);
    }
    std::string_view decimalSeparator() const override { return locale_.decimalSeparator(); }
    const std::array<std::string, 10>& digits() const override { return locale_.digits(); }
    bool writesAsciiDigits() const override { return locale_.writesAsciiDigits(); }
    std::optional<double> parseNumber(std::string_view text) const override {
        return locale_.parseNumber(text);
    }

private:
    korvo::IcuLocale locale_;
};

}  // namespace test_support
