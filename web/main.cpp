#include "forms/web/intl_locale.h"
#include "forms/web/runtime.h"
#include "window/game_window.h"

int main() {
    forms::web::Runtime runtime;
    const forms::web::IntlLocale locale = forms::web::IntlLocale::fromBrowser();
    korvo::frmKorvo window(runtime, locale);
    runtime.run(window);
    return 0;
}
