#pragma once

// The window's layout in one catalog's words: each row shows the translation of its design text,
// and each accessible row gives the catalog's name.
// Every text is held here. A catalog makes one when it is made, so that the window, built for
// every game the benches and tests play, translates nothing.

#include <array>
#include <string>

#include "forms/layout.h"
#include "window/layout.h"

namespace korvo {

class Catalog;

class TranslatedLayout {
public:
    explicit TranslatedLayout(const Catalog& words);
    // The layout points into this object.
    TranslatedLayout(const TranslatedLayout&) = delete;
    TranslatedLayout& operator=(const TranslatedLayout&) = delete;

    const forms::Layout& layout() const { return layout_; }

private:
    std::array<std::string, detail::controls.size()> controlTexts_;
    std::array<std::string, detail::accessible.size()> accessibleNames_;
    std::array<forms::ControlRow, detail::controls.size()> controls_;
    std::array<forms::AccessibleRow, detail::accessible.size()> accessible_;
    std::array<forms::Placement, detail::portraitPlacements.size()> portraitPlacements_;
    forms::Arrangement portrait_;
    forms::Layout layout_;
};

}  // namespace korvo
