#pragma once

// What hears a window's writes as the loop makes them, while the program runs: what a screen
// reader is told unasked is made from these, by the program that knows what its controls mean.

#include <string_view>

#include "forms/layout.h"

namespace forms {

class Observer {
public:
    // Every text written, also one the control already holds.
    virtual void textWritten(ControlId control, std::string_view text) = 0;
    // A back colour that changed.
    virtual void backColourChanged(ControlId control, BgrColour colour) = 0;
    // A text box's problem as the form gives it; empty: none.
    virtual void inputProblemChanged(ControlId textBox, std::string_view reason) = 0;
    // A timer started or stopped; not one that was already in that state.
    virtual void timerSwitched(TimerId timer) = 0;

protected:
    ~Observer() = default;
};

}  // namespace forms
