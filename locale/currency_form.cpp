/*
 * Writes currency texts by filling an amount's digits into shapes cut from ICU's own texts, which
 * spares a call to ICU for each amount. The constructor cuts one shape for each sign and number of
 * whole digits; text() then rounds the amount, picks its shape and overwrites the digits. Where
 * the digits or decimals do not suit this, or a shape could not be cut, the text comes from ICU
 * directly.
 */
#include "locale/currency_form.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace korvo {

namespace {

constexpr int moneyDecimals = 4;

std::uint64_t powerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

int digitCount(std::uint64_t number) {
    int count = 1;
    for (; number >= 10; number /= 10) {
        ++count;
    }
    return count;
}

}  // namespace

CurrencyForm::CurrencyForm(icu::number::LocalizedNumberFormatter formatter,
                           std::optional<int> decimals, std::array<std::string, 10> digits)
    : formatter_(std::move(formatter)), digits_(std::move(digits)) {
    // Digits are overwritten in place, so they must all have one width, or the positions after
    // them would shift.
    bool sameWidth = true;
    for (const std::string& digit : digits_) {
        sameWidth = sameWidth && !digit.empty() && digit.size() == digits_[0].size();
    }
    if (!sameWidth || !decimals || *decimals < 0 || *decimals > moneyDecimals) {
        return;
    }
    // Set before the loop, because cut() and filled() work from the decimals and digits already
    // stored.
    decimals_ = decimals;
    for (int wholeDigits = 1; wholeDigits <= mostWholeDigits; ++wholeDigits) {
        shapes_[static_cast<std::size_t>(wholeDigits - 1)] = cut(false, wholeDigits);
        shapes_[static_cast<std::size_t>(mostWholeDigits + wholeDigits - 1)] =
            cut(true, wholeDigits);
    }
}

std::string CurrencyForm::icuText(market::Money value) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter_.formatInt(value.raw(), status).toString(status);
    std::string bytes;
    if (U_SUCCESS(status)) {
        text.toUTF8String(bytes);
    }
    return bytes;
}

std::string CurrencyForm::text(market::Money value) const {
    if (!decimals_) {
        return icuText(value);
    }
    const std::uint64_t minor = minorUnits(value);
    // An amount that rounds to zero takes the positive shape: at two decimals, raw -40 gives minor
    // 0 and so no minus.
    const bool negative = value.raw() < 0 && minor != 0;
    // Counted after rounding, which can add a digit: 9.995 at two decimals becomes minor 1000, so
    // two whole digits. An amount below one still shows one.
    const int wholeDigits = std::max(digitCount(minor) - *decimals_, 1);
    const std::optional<Form>& form =
        shapes_[static_cast<std::size_t>((negative ? mostWholeDigits : 0) + wholeDigits - 1)];
    return form ? filled(*form, minor) : icuText(value);
}

std::uint64_t CurrencyForm::minorUnits(market::Money value) const {
    // Negating in unsigned arithmetic, so the lowest amount's size (2^63) does not overflow.
    const auto raw = static_cast<std::uint64_t>(value.raw());
    const std::uint64_t size = value.raw() < 0 ? 0 - raw : raw;
    const std::uint64_t dropped = powerOfTen(moneyDecimals - *decimals_);
    std::uint64_t minor = size / dropped;
    const std::uint64_t rest = size % dropped;
    // A half goes to the even neighbour: at two decimals, raw 10050 gives 100 and raw 10150 gives
    // 102.
    if (2 * rest > dropped || (2 * rest == dropped && minor % 2 == 1)) {
        ++minor;
    }
    return minor;
}

std::optional<CurrencyForm::Form> CurrencyForm::cut(bool negative, int wholeDigits) const {
    const int count = wholeDigits + *decimals_;
    // An amount of the shape whose digits count up from the given one: 1234.56, 6789.01.
    const auto example = [&](int first) {
        std::uint64_t minor = 0;
        for (int i = 0; i < count; ++i) {
            minor = minor * 10 + static_cast<std::uint64_t>((first + i) % 10);
        }
        return minor;
    };
    const auto amountOf = [&](std::uint64_t minor) {
        const auto raw = static_cast<std::int64_t>(minor * powerOfTen(moneyDecimals - *decimals_));
        return market::Money::fromRaw(negative ? -raw : raw);
    };

    const std::uint64_t first = example(1);
    Form form{icuText(amountOf(first)), {}};
    const std::string digitsOfFirst = std::to_string(first);
    std::string_view rest = form.text;
    for (const char digit : digitsOfFirst) {
        const std::string& written = digits_[static_cast<std::size_t>(digit - '0')];
        const std::size_t at = rest.find(written);
        // The search only moves forward, so digits that are missing or stand in another order give
        // no shape.
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        // The rest is a tail of the text, so the difference in sizes turns a position in it into
        // one in the whole text.
        form.digitAt.push_back(form.text.size() - rest.size() + at);
        rest.remove_prefix(at + written.size());
    }

    const std::uint64_t second = example(6);
    // A second amount with other digits proves the shape: if a position was found in the wrong
    // place, or the text varies with more than its digits, the two differ and the shape is
    // dropped.
    if (filled(form, second) != icuText(amountOf(second))) {
        return std::nullopt;
    }
    return form;
}

std::string CurrencyForm::filled(const Form& form, std::uint64_t minor) const {
    std::string text = form.text;
    // Held in locals: a store of a byte of the text could touch any member, which the compiler
    // would read again after each one.
    char* const out = text.data();
    const std::size_t* const first = form.digitAt.data();
    const std::size_t* at = first + form.digitAt.size();
    const std::size_t width = digits_[0].size();
    // Most locales' digits are one byte, where a store beats a call to memcpy.
    if (width == 1) {
        // Goes from the last position back, lowest digit first. Once minor runs out, the positions
        // left get the locale's zero, so 5 at two decimals fills as 0, 0, 5.
        while (at != first) {
            out[*--at] = digits_[minor % 10][0];
            minor /= 10;
        }
        return text;
    }
    while (at != first) {
        const char* digit = digits_[minor % 10].data();
        std::copy(digit, digit + width, out + *--at);
        minor /= 10;
    }
    return text;
}

}  // namespace korvo
