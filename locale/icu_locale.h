#pragma once

// The user's locale for the market rules, on ICU's locale data. Numbers and money may come from
// different locales, as they do on POSIX systems.
//
// Nothing of ICU is touched until the first text or parse asks for it: the game writes its first
// currency text two seconds after Start, so the locale data stays out of the start-up.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "market/locale.h"
#include "market/money.h"

namespace korvo {

class IcuLocale final : public market::Locale {
public:
    // Each name is a POSIX or ICU locale name: "de_DE", "de_DE.UTF-8", "sr_RS@latin", "ja".
    // A codeset or modifier is ignored. The empty name, "C", "POSIX" and a name whose language
    // ICU does not know give the C locale: a decimal point, ASCII digits, no grouping, and money
    // with two decimals and no currency symbol.
    IcuLocale(std::string_view numbers, std::string_view currency);
    explicit IcuLocale(std::string_view name) : IcuLocale(name, name) {}

    // The locales that localeNamesFromEnvironment() names.
    static IcuLocale fromEnvironment();

    IcuLocale(IcuLocale&&) noexcept;
    IcuLocale& operator=(IcuLocale&&) noexcept;
    ~IcuLocale() override;

    // The locale's standard currency form (not its accounting form) in its own currency: its
    // symbol, grouping, currency decimals, minus and numbering system. The amount is rounded to
    // the currency decimals with a half going to the even neighbour, ICU's default and the rule
    // of the quote draw; an amount that rounds to zero shows no minus.
    // ICU writes each text, with one formatter the locale makes at its first currency text.
    std::string currencyText(market::Money value) const override;

    std::string_view decimalSeparator() const override;

    // The digits of the locale's own numbering system: Arabic-Indic under ar_EG, Devanagari
    // under mr_IN, ASCII under en_US and hi_IN.
    const std::array<std::string, 10>& digits() const override;
    bool writesAsciiDigits() const override;

    // By the one rule of market/number_parse.h, on ICU's symbols and grouping for the locale.
    // The C locale does not group, so "1,000" is not a number there.
    std::optional<double> parseNumber(std::string_view text) const override;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace korvo
