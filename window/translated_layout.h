#pragma once

// The window's layout in one catalog's words: each row shows the translation of its design text,
// a spoken row waits for the translation of its text, and the button words are the catalog's.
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
    struct ButtonPhrases {
        std::string textBoxName;
        std::string frameName;
        std::string advised;
    };

    std::array<std::string, detail::controls.size()> controlTexts_;
    std::array<std::string, detail::spoken.size()> spokenTexts_;
    std::array<ButtonPhrases, detail::buttonWords.size()> phrases_;
    std::string advisedDescription_;
    std::array<forms::ControlRow, detail::controls.size()> controls_;
    std::array<forms::SpokenRow, detail::spoken.size()> spoken_;
    std::array<forms::ButtonWords, detail::buttonWords.size()> buttonWords_;
    forms::Layout layout_;
};

}  // namespace korvo
