#include "forms/web/intl_locale.h"
#include "forms/web/runtime.h"
#include "window/game_window.h"

int main() {
    constexpr forms::web::ClosingNotice notice{"The game has been closed.", "Open it again"};
    forms::web::Runtime runtime(notice);
    const forms::web::IntlLocale locale = forms::web::IntlLocale::fromBrowser();
    korvo::frmKorvo window(runtime, locale);
    runtime.run(window);
    return 0;
}
