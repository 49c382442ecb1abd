#include "forms/qt/locale/qt_locale.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

namespace {

// Qt formats money only from a double and has no getter for the currency's decimals, so the
// currency form is read off Qt's own text for sample values whose digits are known; the market
// rules then write every amount's digits exactly from its integer.
constexpr double groupingSample = 1234567890.0;
constexpr std::string_view groupingSampleDigits = "1234567890";

// A currency text taken apart around its digits. The runs hold ASCII digits.
struct CurrencySample {
    std::u32string prefix;
    std::u32string suffix;
    std::vector<std::string> digitRuns;
    std::vector<std::u32string> separators;
};

std::string utf8(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

std::optional<CurrencySample> takeApart(const QString& text, char32_t zero) {
    const QList<uint> codePoints = text.toUcs4();
    const std::u32string all(codePoints.begin(), codePoints.end());
    const auto isDigit = [zero](char32_t c) { return c >= zero && c - zero < 10; };

    std::size_t first = 0;
    while (first < all.size() && !isDigit(all[first])) {
        ++first;
    }
    std::size_t end = all.size();
    while (end > first && !isDigit(all[end - 1])) {
        --end;
    }
    if (first == end) {
        return std::nullopt;
    }
    CurrencySample sample;
    sample.prefix = all.substr(0, first);
    sample.suffix = all.substr(end);
    for (std::size_t at = first; at < end;) {
        std::string run;
        for (; at < end && isDigit(all[at]); ++at) {
            run += static_cast<char>('0' + (all[at] - zero));
        }
        sample.digitRuns.push_back(run);
        std::u32string separator;
        for (; at < end && !isDigit(all[at]); ++at) {
            separator += all[at];
        }
        if (!separator.empty()) {
            sample.separators.push_back(separator);
        }
    }
    return sample;
}

// Whether Qt groups the whole part of a currency text for value.
bool isGrouped(const QLocale& locale, double value, char32_t zero, int decimals) {
    const std::optional<CurrencySample> sample = takeApart(locale.toCurrencyString(value), zero);
    const std::size_t wholeRuns = decimals > 0 ? 1 : 0;
    return sample && sample->digitRuns.size() > wholeRuns + 1;
}

std::optional<market::CurrencyFormat> currencyFormatOf(const QLocale& locale) {
    const QList<uint> zeroDigit = locale.zeroDigit().toUcs4();
    if (zeroDigit.size() != 1) {
        return std::nullopt;
    }
    const char32_t zero = zeroDigit.front();
    const std::optional<CurrencySample> positive =
        takeApart(locale.toCurrencyString(groupingSample), zero);
    const std::optional<CurrencySample> negative =
        takeApart(locale.toCurrencyString(-groupingSample), zero);
    if (!positive || !negative || positive->digitRuns != negative->digitRuns ||
        positive->separators != negative->separators) {
        return std::nullopt;
    }

    std::string digits;
    for (const std::string& run : positive->digitRuns) {
        digits += run;
    }
    if (!digits.starts_with(groupingSampleDigits) ||
        digits.find_first_not_of('0', groupingSampleDigits.size()) != std::string::npos) {
        return std::nullopt;
    }

    market::CurrencyFormat format;
    format.positivePrefix = utf8(positive->prefix);
    format.positiveSuffix = utf8(positive->suffix);
    format.negativePrefix = utf8(negative->prefix);
    format.negativeSuffix = utf8(negative->suffix);
    format.decimals = static_cast<int>(digits.size() - groupingSampleDigits.size());
    for (std::size_t digit = 0; digit < format.digits.size(); ++digit) {
        format.digits[digit] = utf8(std::u32string(1, zero + static_cast<char32_t>(digit)));
    }

    std::vector<std::string> wholeRuns = positive->digitRuns;
    std::vector<std::u32string> separators = positive->separators;
    if (format.decimals > 0) {
        if (separators.empty() ||
            wholeRuns.back().size() != static_cast<std::size_t>(format.decimals)) {
            return std::nullopt;
        }
        format.decimalSeparator = utf8(separators.back());
        wholeRuns.pop_back();
        separators.pop_back();
    } else {
        format.decimalSeparator = locale.decimalPoint().toStdString();
    }

    if (wholeRuns.size() < 2) {
        format.primaryGroupSize = 0;
        format.groupSeparator = locale.groupSeparator().toStdString();
        return format;
    }
    for (const std::u32string& separator : separators) {
        if (separator != separators.front()) {
            return std::nullopt;
        }
    }
    format.groupSeparator = utf8(separators.front());
    format.primaryGroupSize = static_cast<int>(wholeRuns.back().size());
    // The leftmost run may be short, so the size of further groups is read off an inner one.
    format.secondaryGroupSize = wholeRuns.size() > 2
                                    ? static_cast<int>(wholeRuns[wholeRuns.size() - 2].size())
                                    : format.primaryGroupSize;
    // Some locales leave a short whole part ungrouped (es_ES writes 1234 but 12.345): the
    // shortest grouped power of ten tells how short.
    const int sampleLength = static_cast<int>(groupingSampleDigits.size());
    int minimum = 1;
    while (format.primaryGroupSize + minimum < sampleLength &&
           !isGrouped(locale, std::pow(10.0, format.primaryGroupSize + minimum - 1), zero,
                      format.decimals)) {
        ++minimum;
    }
    format.minimumGroupingDigits = minimum;
    return format;
}

QLocale localeNamedBy(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty()) {
            return QLocale(QString::fromLocal8Bit(name));
        }
    }
    return QLocale::c();
}

}  // namespace

// Every locale in Qt's data takes apart cleanly; one that did not would show the plain default
// form rather than a garbled one.
QtLocale::QtLocale(const QLocale& numbers, const QLocale& currency)
    : numbers_(numbers),
      decimalSeparator_(numbers.decimalPoint().toStdString()),
      currency_(currencyFormatOf(currency).value_or(market::CurrencyFormat())) {}

QtLocale QtLocale::fromEnvironment() {
    return QtLocale(localeNamedBy({"LC_ALL", "LC_NUMERIC", "LANG"}),
                    localeNamedBy({"LC_ALL", "LC_MONETARY", "LANG"}));
}

std::optional<double> QtLocale::parseNumber(std::string_view text) const {
    bool ok = false;
    const double number =
        numbers_.toDouble(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), &ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace forms
