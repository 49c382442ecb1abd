#pragma once

// What a screen reader hears of a window built from a layout table, whatever draws it. Which
// control serves which is read off the window's design, the way a sighted player reads it:
// - a label with a border shows a value: the caption right above it says of what;
// - a text box serves the button right below it, whose units it holds;
// - a shape that frames a button is drawn for that button: while its back colour stands out from
//   the window's, the frame and its button are advised.
// The words come from the layout: the button's words name its text box and its frame and say its
// advice, whole phrases in the window's language. Hidden controls are left out: no player sees
// them.
//
// Said unasked, each once, through the runtime's voice: the button a frame advises, as the advice
// moves to it while the window is in play; the problem of a text box, as it appears; the text of a
// control in the layout's spoken table as it is written there, after its caption when it has one,
// and then the display the row names to follow it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout.h"

namespace forms {

// A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
std::string shownCaption(std::string_view marked);

class Narration {
public:
    // Where the runtime says a text to the player. Texts posted within a moment are said
    // together, and a later text on one topic replaces the earlier one.
    class Voice {
    public:
        virtual void post(int topic, std::string_view text) = 0;
        virtual void cancel(int topic) = 0;
        virtual bool isPending(int topic) const = 0;

    protected:
        ~Voice() = default;
    };

    // The layout and the voice must outlive this object.
    Narration(const Layout& layout, BgrColour windowBack, Voice& voice);

    // The caption above a value display, the button a text box serves, the button a shape frames.
    std::optional<std::size_t> captionOf(ControlId display) const;
    std::optional<std::size_t> servedButtonOf(ControlId textBox) const;
    std::optional<std::size_t> framedButtonOf(ControlId shape) const;
    // A lit frame, or the button one frames.
    bool isAdvised(ControlId control) const;
    // The names that the words of the button served give a text box and a frame; empty for any
    // other control.
    std::string_view textBoxName(ControlId control) const;
    std::string_view frameName(ControlId control) const;
    std::string_view advisedDescription() const { return layout_.advisedDescription; }

    // Every text the form writes to a control, also one it already holds.
    void textWritten(ControlId control, std::string_view text);
    void backColourChanged(ControlId control, BgrColour colour);
    void inputProblemChanged(ControlId textBox, std::string_view reason);
    // A timer that was started or stopped; not one that was already in that state.
    void timerSwitched(TimerId timer);

private:
    struct Relations {
        std::optional<std::size_t> caption;       // of a value display
        std::optional<std::size_t> servedButton;  // of a text box
        std::optional<std::size_t> framedButton;  // of a shape
    };
    // A row of the spoken table, its names looked up.
    struct Spoken {
        std::size_t control;
        std::optional<TimerId> afterTimer;
        std::string_view text;
        std::optional<std::size_t> followedBy;
        bool armed = false;
    };

    // What a control shows, after its caption if it has one; empty for a blank control.
    std::string reading(std::size_t control) const;
    void adviseButton(std::optional<std::size_t> button);
    const ButtonWords* wordsOf(std::optional<std::size_t> button) const;
    void sayAdvice();

    const Layout& layout_;
    BgrColour windowBack_;
    Voice& voice_;
    std::vector<Relations> relations_;
    std::vector<std::string> shown_;  // of every control
    std::vector<bool> lit_;           // of a frame
    std::vector<bool> hasProblem_;    // of a text box
    std::vector<Spoken> spoken_;      // in the order of the table
    std::optional<TimerId> playTimer_;
    bool inPlay_ = true;
    std::optional<std::size_t> advisedButton_;  // as the frames show it
    std::optional<std::size_t> postedButton_;   // as it was given to the voice last
    std::optional<std::size_t> heardButton_;    // as it was said before that
};

}  // namespace forms
