#include "locale/icu_locale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/ucurr.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <atomic>
#include <mutex>

#include "locale/locale_names.h"
#include "market/number_parse.h"

namespace korvo {

namespace {

// Money counts ten-thousandths: the formatter reads the stored integer with this exponent, so
// every amount reaches ICU exactly.
constexpr int moneyExponent = -4;
static_assert(market::Money::rawPerUnit == 10'000);

// ICU's name for the C locale's forms.
constexpr const char* cLocaleName = "en_US_POSIX";

// The ICU name the locale name stands for, without codeset and modifier; the empty name for the
// C locale.
std::string icuNameOf(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") {
        return {};
    }
    return std::string(name);
}

// Whether ICU has data for the name's language: for a name it does not know, ICU would fall
// back to its own default locale, which comes from the environment again, or to the root.
bool isKnown(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* bundle = ures_open(nullptr, name.c_str(), &status);
    ures_close(bundle);
    return U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

icu::DecimalFormatSymbols::ENumberFormatSymbol digitSymbol(int digit) {
    using Symbols = icu::DecimalFormatSymbols;
    return digit == 0
               ? Symbols::kZeroDigitSymbol
               : static_cast<Symbols::ENumberFormatSymbol>(Symbols::kOneDigitSymbol + digit - 1);
}

// What the plain text and the number parse need of the numbers locale: its symbols, and how it
// groups. Where ICU cannot say, the C locale's.
struct Numbers {
    market::NumberSymbols symbols;
    bool asciiDigits = true;

    explicit Numbers(const std::string& name) {
        const bool isC = name.empty() || !isKnown(name);
        const icu::Locale locale(isC ? cLocaleName : name.c_str());
        UErrorCode status = U_ZERO_ERROR;
        const icu::DecimalFormatSymbols icuSymbols(locale, status);
        if (U_FAILURE(status)) {
            return;
        }
        symbols.decimalSeparator =
            utf8(icuSymbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        for (int digit = 0; digit < 10; ++digit) {
            symbols.digits[static_cast<std::size_t>(digit)] =
                utf8(icuSymbols.getSymbol(digitSymbol(digit)));
        }
        asciiDigits = market::areAsciiDigits(symbols.digits);
        status = U_ZERO_ERROR;
        const std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createInstance(locale, status));
        const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
        if (isC || U_FAILURE(status) || decimal == nullptr || !decimal->isGroupingUsed() ||
            decimal->getGroupingSize() <= 0) {
            return;
        }
        symbols.groupSeparator =
            utf8(icuSymbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
        symbols.primaryGroupSize = static_cast<std::size_t>(decimal->getGroupingSize());
        const int secondary = decimal->getSecondaryGroupingSize();
        symbols.secondaryGroupSize =
            secondary > 0 ? static_cast<std::size_t>(secondary) : symbols.primaryGroupSize;
    }
};

// The formatter of the locale's currency texts, made once and used for every text: making one
// costs far more than a text.
std::unique_ptr<const icu::number::LocalizedNumberFormatter> currencyFormatterOf(
    const std::string& name) {
    using namespace icu::number;
    using Formatter = LocalizedNumberFormatter;
    const UnlocalizedNumberFormatter amounts =
        NumberFormatter::with().scale(Scale::powerOfTen(moneyExponent)).sign(UNUM_SIGN_NEGATIVE);
    if (!name.empty() && isKnown(name)) {
        // A name without a region ("de") takes the currency of the language's likely one.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale likely(name.c_str());
        likely.addLikelySubtags(status);
        UChar code[4] = {};
        ucurr_forLocale(likely.getName(), code, 4, &status);
        const icu::CurrencyUnit currency(code, status);
        if (U_SUCCESS(status)) {
            return std::make_unique<const Formatter>(
                amounts.unit(currency).locale(icu::Locale(name.c_str())));
        }
    }
    // The C locale, and a region with no currency of its own.
    return std::make_unique<const Formatter>(amounts.precision(Precision::fixedFraction(2))
                                                 .grouping(UNUM_GROUPING_OFF)
                                                 .locale(icu::Locale(cLocaleName)));
}

// A part built by the first thread that needs it. Every digit, separator and text asks for its
// part, so a use once built costs one atomic load: std::call_once would set up a thread-local
// call on each.
template <typename Part>
class BuiltOnFirstUse {
public:
    template <typename Build>
    const Part& get(Build build) {
        if (const Part* part = built_.load(std::memory_order_acquire)) {
            return *part;
        }
        const std::lock_guard lock(building_);
        if (!part_) {
            part_ = build();
            built_.store(part_.get(), std::memory_order_release);
        }
        return *part_;
    }

private:
    std::atomic<const Part*> built_{nullptr};
    std::mutex building_;
    std::unique_ptr<const Part> part_;
};

}  // namespace

struct IcuLocale::Parts {
    std::string numbersName;
    std::string currencyName;
    BuiltOnFirstUse<Numbers> numbersPart;
    BuiltOnFirstUse<icu::number::LocalizedNumberFormatter> currencyPart;

    const Numbers& numbers() {
        return numbersPart.get([this] { return std::make_unique<const Numbers>(numbersName); });
    }
    const icu::number::LocalizedNumberFormatter& currency() {
        return currencyPart.get([this] { return currencyFormatterOf(currencyName); });
    }
};

IcuLocale::IcuLocale(std::string_view numbers, std::string_view currency)
    : parts_(std::make_unique<Parts>()) {
    parts_->numbersName = icuNameOf(numbers);
    parts_->currencyName = icuNameOf(currency);
}

IcuLocale IcuLocale::fromEnvironment() {
    const LocaleNames names = localeNamesFromEnvironment();
    return IcuLocale(names.numbers, names.currency);
}

IcuLocale::IcuLocale(IcuLocale&&) noexcept = default;
IcuLocale& IcuLocale::operator=(IcuLocale&&) noexcept = default;
IcuLocale::~IcuLocale() = default;

std::string IcuLocale::currencyText(market::Money value) const {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        parts_->currency().formatInt(value.raw(), status).toString(status);
    return U_SUCCESS(status) ? utf8(text) : std::string();
}

std::string_view IcuLocale::decimalSeparator() const {
    return parts_->numbers().symbols.decimalSeparator;
}

const std::array<std::string, 10>& IcuLocale::digits() const {
    return parts_->numbers().symbols.digits;
}

bool IcuLocale::writesAsciiDigits() const {
    return parts_->numbers().asciiDigits;
}

std::optional<double> IcuLocale::parseNumber(std::string_view text) const {
    return market::parseLocaleNumber(text, parts_->numbers().symbols);
}

}  // namespace korvo
