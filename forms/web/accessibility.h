#pragma once

// What a screen reader hears of a window built from a layout table, as on the desktop. The
// table holds no names, so they are read off the window's design, the way a sighted player
// reads it:
// - a label with a border shows a value: the caption right above it says of what;
// - a text box is named after the button right below it, whose units it holds;
// - a shape that frames a button is drawn for that button: while its back colour stands out from
//   the window's, the button is described as advised, and the shape itself is not read.
// What the player is told unasked goes to the window's polite live region: the texts of the
// layout's spoken rows as they are written (a value display's with its caption), the advice as
// it moves to another button, and the problem of a unit box as it appears. Texts posted within a
// tenth of a second are said together, and a later text on one topic replaces the earlier one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout.h"

namespace forms::web {

class Accessibility {
public:
    Accessibility(const Layout& layout, BgrColour windowBack);

    // The accessible name to give a control; empty: the DOM's own (its text or caption).
    const std::string& nameOf(ControlId control) const { return names_.at(control.index); }

    void textWritten(ControlId control, std::string_view text);
    void backColourChanged(ControlId control, BgrColour colour);
    void inputProblemChanged(ControlId textBox, std::string_view reason);
    // A timer started or stopped.
    void timerSwitched(TimerId timer);

    // A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
    static std::string shownCaption(std::string_view marked);

private:
    struct Relations {
        std::optional<std::size_t> caption;
        std::optional<std::size_t> servedButton;
        std::optional<std::size_t> framedButton;
    };
    struct Spoken {
        std::optional<std::size_t> afterTimer;
        bool armed = false;
    };

    void adviseButton(std::optional<std::size_t> button);

    const Layout& layout_;
    BgrColour windowBack_;
    std::vector<Relations> relations_;
    std::vector<std::string> names_;
    std::vector<bool> lit_;
    std::vector<bool> hasProblem_;
    std::vector<std::optional<Spoken>> spoken_;
    std::optional<std::size_t> advisedButton_;
    std::optional<std::size_t> postedButton_;
    std::optional<std::size_t> heardButton_;
};

}  // namespace forms::web
