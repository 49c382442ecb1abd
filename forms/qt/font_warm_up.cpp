#include "forms/qt/font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace forms::qt {

FontWarmUp::FontWarmUp() : loader_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (loader_.joinable()) {
        loader_.join();
    }
}

}  // namespace forms::qt
