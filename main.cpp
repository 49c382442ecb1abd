#include "forms/qt/runtime.h"
#include "locale/icu_locale.h"
#include "window/game_window.h"

int main(int argc, char** argv) {
    // As data/ installs the launcher entry and the icon.
    constexpr forms::qt::ProgramNames names{"korvo", "korvo"};
    forms::qt::Runtime runtime(argc, argv, names);
    const korvo::IcuLocale locale = korvo::IcuLocale::fromEnvironment();
    korvo::frmKorvo window(runtime, locale);
    return runtime.run(window);
}
