#include "forms/qt/runtime.h"
#include "locale/icu_locale.h"
#include "window/game_window.h"

int main(int argc, char** argv) {
    forms::qt::Runtime runtime(argc, argv);
    const korvo::IcuLocale locale = korvo::IcuLocale::fromEnvironment();
    korvo::frmKorvo window(runtime, locale);
    return runtime.run(window);
}
