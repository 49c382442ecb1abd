#include "forms/qt/application.h"
#include "forms/qt/locale/qt_locale.h"
#include "window/game_window.h"

int main(int argc, char** argv) {
    forms::qt::Application application(argc, argv);
    const forms::QtLocale locale = forms::QtLocale::fromEnvironment();
    korvo::frmKorvo window(application, locale);
    return application.run(window);
}
