#include "forms/qt/application.h"
#include "locale/icu_locale.h"
#include "window/game_window.h"

int main(int argc, char** argv) {
    forms::qt::Application application(argc, argv);
    const korvo::IcuLocale locale = korvo::IcuLocale::fromEnvironment();
    korvo::frmKorvo window(application, locale);
    return application.run(window);
}
