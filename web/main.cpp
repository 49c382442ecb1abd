#include "forms/web/runtime.h"
#include "locale/intl_locale.h"
#include "window/game_window.h"

int main() {
    constexpr forms::web::ClosingNotice notice{"The game has been closed.", "Open it again"};
    forms::web::Runtime runtime(notice);
    const korvo::IntlLocale locale = korvo::IntlLocale::fromBrowser();
    korvo::frmKorvo window(runtime, locale);
    runtime.run(window);
    return 0;
}
