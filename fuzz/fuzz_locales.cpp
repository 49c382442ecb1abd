#include "fuzz/fuzz_locales.h"

#include <QLocale>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "forms/qt/locale/qt_locale.h"
#include "tests/support/fixed_locale.h"

namespace fuzz {

namespace {

struct Held {
    test_support::FixedLocale point;
    test_support::FixedLocale comma = test_support::FixedLocale::decimalComma();
    std::vector<std::unique_ptr<forms::QtLocale>> qt;
    std::vector<const market::Locale*> all;

    Held() {
        for (const char* name : {"C", "en_US", "de_DE", "fr_FR", "hi_IN", "ar_EG"}) {
            const QLocale locale(QString::fromLatin1(name));
            qt.push_back(std::make_unique<forms::QtLocale>(locale, locale));
        }
        all = {&point, &comma};
        for (const auto& locale : qt) {
            all.push_back(locale.get());
        }
    }
};

}  // namespace

std::span<const market::Locale* const> locales() {
    static const Held held;
    return held.all;
}

void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace fuzz
