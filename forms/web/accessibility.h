#pragma once

// What a screen reader hears of a window built from a layout table. The table holds no such texts,
// so they are read off the window's design, the way a sighted player reads it (the desktop
// backend reads them the same way):
// - a label with a border shows a value: the caption right above it says of what;
// - a text box is named after the button right below it, whose units it holds;
// - a shape that frames a button is drawn for that button: while its back colour stands out from
//   the window's, the button is described as advised, and the shape itself is not read.
// What the player should hear without moving the focus is spoken by a polite live region: the
// value of a sunken display as it changes (the cash after a deal), a frame turning to advise its
// button, and the lines a handler writes while the last running timer stops (the end of a game).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "forms/layout.h"

namespace forms::web {

class Accessibility {
public:
    explicit Accessibility(const Layout& layout);

    // The accessible name to give a control; empty: the DOM's own (its text or caption).
    const std::string& nameOf(ControlId control) const { return names_.at(control.index); }
    // The button a shape frames, if it frames one.
    std::optional<std::size_t> framedButton(ControlId shape) const {
        return relations_.at(shape.index).framedButton;
    }
    // A sunken display whose changes are spoken, and its caption.
    bool spokenOnChange(ControlId control) const;
    const std::string& captionOf(ControlId display) const;

    // A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
    static std::string shownCaption(std::string_view marked);

private:
    struct Relations {
        std::optional<std::size_t> caption;
        std::optional<std::size_t> servedButton;
        std::optional<std::size_t> framedButton;
    };

    const Layout& layout_;
    std::vector<Relations> relations_;
    std::vector<std::string> names_;
    std::vector<std::string> captions_;
};

}  // namespace forms::web
