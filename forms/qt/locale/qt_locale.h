#pragma once

// The user's locale for the market rules, on QLocale. Numbers and currency may come from
// different locales, as they do on POSIX systems.

#include <QLocale>
#include <optional>
#include <string>
#include <string_view>

#include "market/currency_format.h"
#include "market/locale.h"

namespace forms {

class QtLocale final : public market::Locale {
public:
    QtLocale(const QLocale& numbers, const QLocale& currency);

    // The locales the environment names, the POSIX way: currency from LC_ALL, then LC_MONETARY,
    // then LANG; numbers from LC_ALL, then LC_NUMERIC, then LANG. An unset or empty variable is
    // skipped. No name at all, "C", "POSIX" and a name Qt does not know give Qt's C locale: a
    // decimal point, no grouping and no currency symbol. A codeset or modifier is ignored.
    static QtLocale fromEnvironment();

    std::string_view decimalSeparator() const override { return decimalSeparator_; }
    const market::CurrencyFormat& currencyFormat() const override { return currency_; }

    // QLocale::toDouble on the text: surrounding white space is ignored; a sign, the locale's
    // decimal separator, its group separator where the locale puts one (de_DE reads "1.500" as
    // 1500 and refuses "1.5") and an exponent are accepted. An infinity, a NaN, a value beyond
    // double range and the empty text are not numbers.
    std::optional<double> parseNumber(std::string_view text) const override;

private:
    QLocale numbers_;
    std::string decimalSeparator_;
    market::CurrencyFormat currency_;
};

}  // namespace forms
