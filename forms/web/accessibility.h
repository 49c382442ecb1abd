#pragma once

// What a screen reader hears of the page, by the rules of forms::Narration: the DOM's own roles
// and names, the unit boxes named after the buttons they serve, a button described as advised
// while its frame is lit, and what the player is told unasked said through the window's polite
// live region.

#include <string>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "forms/narration.h"

namespace forms::web {

class Accessibility final : private Narration::Voice {
public:
    Accessibility(const Layout& layout, BgrColour windowBack);

    // The accessible name to give a control; empty: the DOM's own (its text or caption).
    const std::string& nameOf(ControlId control) const { return names_.at(control.index); }

    void textWritten(ControlId control, std::string_view text) {
        narration_.textWritten(control, text);
    }
    void backColourChanged(ControlId control, BgrColour colour);
    void inputProblemChanged(ControlId textBox, std::string_view reason) {
        narration_.inputProblemChanged(textBox, reason);
    }
    // A timer started or stopped.
    void timerSwitched(TimerId timer) { narration_.timerSwitched(timer); }

private:
    void post(int topic, std::string_view text) override;
    void cancel(int topic) override;
    bool isPending(int topic) const override;

    Narration narration_;
    std::vector<std::string> names_;
};

}  // namespace forms::web
