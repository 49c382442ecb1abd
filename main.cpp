#include <sysexits.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "forms/qt/runtime.h"
#include "locale/catalog_file.h"
#include "locale/icu_locale.h"
#include "locale/locale_names.h"
#include "window/catalog.h"
#include "window/game_window.h"
#include "window/layout.h"
#include "window/narration.h"

namespace {

// The exit statuses the manual page lists, from sysexits.h.
constexpr int noDisplayStatus = EX_UNAVAILABLE;  // 69
constexpr int unusableScaleStatus = EX_CONFIG;   // 78

[[noreturn]] void refuse(const std::string& reason, int status) {
    std::fprintf(stderr, "korvo: %s\n", reason.c_str());
    std::fflush(stderr);
    std::_Exit(status);
}

[[noreturn]] void refuseWithoutDisplay(const std::string& reason) {
    refuse(reason, noDisplayStatus);
}

// X11 and Wayland give a window's side 16 signed bits of device pixels.
constexpr double largestWindowSide = 32767;
// Below it Qt 6.4 paints the widgets of a window wrongly: at 0.99 with black edges, from 0.9 down
// with black boxes in place of labels, buttons and frames, in a window of plain Qt widgets too.
constexpr double smallestFactor = 1;

// Why QT_SCALE_FACTOR cannot make a window one can use, or nothing. A text that is no number Qt
// ignores and draws at scale 1, so it passes. A number below 1 (down to 1e-300, or not above zero,
// which leaves Qt a window it never shows) is drawn wrongly or not at all, its controls a few
// pixels across (at 0.01 the window is 7 x 5); one that takes the window past the largest side a
// window can have is drawn in part.
std::optional<std::string> unusableScale() {
    const char* text = std::getenv("QT_SCALE_FACTOR");
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    const double factor = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    const int widestSide =
        std::max(korvo::layout.clientWidth, korvo::layout.clientHeight) / forms::twipsPerPixel;
    // To a tenth, as the refusal says it.
    const double largestFactor = std::floor(largestWindowSide / widestSide * 10) / 10;
    if (std::isfinite(factor) && factor >= smallestFactor && factor <= largestFactor) {
        return std::nullopt;
    }
    char bounds[64];
    std::snprintf(bounds, sizeof bounds, "%g up to %g", smallestFactor, largestFactor);
    return std::string("QT_SCALE_FACTOR=") + text +
           " cannot make a window one can use: give a number from " + bounds;
}

// The catalog of the language the environment asks for; the English texts where there is none
// or the file is no catalog.
korvo::Catalog catalogFromEnvironment() {
    const std::optional<std::string> bytes = korvo::readCatalog(
        korvo::messageLanguagesFromEnvironment(), korvo::catalogFoldersOfProgram());
    return bytes ? korvo::Catalog::fromMo(*bytes).value_or(korvo::Catalog{}) : korvo::Catalog{};
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<std::string> reason = unusableScale()) {
        refuse(*reason, unusableScaleStatus);
    }
    // As data/ installs the launcher entry and the icon.
    constexpr forms::qt::ProgramNames names{"korvo", "korvo"};
    forms::qt::Runtime runtime(argc, argv, names, &refuseWithoutDisplay);
    const korvo::IcuLocale locale = korvo::IcuLocale::fromEnvironment();
    const korvo::Catalog words = catalogFromEnvironment();
    korvo::frmKorvo window(runtime, locale, words);
    korvo::Narration narration(runtime, words);
    runtime.setObserver(&narration);
    return runtime.run(window);
}
