#include "tests/random_play/mutant_runtime.h"

#include <string>

#include "window/layout.h"

namespace random_play {

using namespace korvo::control;

void MutantRuntime::setText(forms::ControlId control, std::string_view text) {
    if (fault_ == Fault::askPriceText && control == lblAskPrice && !text.empty()) {
        next_.setText(control, std::string(text) + "0");
    } else if (fault_ == Fault::cashText && control == lblCash && !text.empty()) {
        next_.setText(control, "$0.00");
    } else if (fault_ == Fault::spreadLine && control == Label8 && !text.empty()) {
        next_.setText(control, "Bid Ask Spread  =  1");
    } else if (fault_ == Fault::timeLine && control == lblTimeLeft) {
        return;
    } else if (fault_ == Fault::inventoryText && control == lblInventory) {
        next_.setText(control, "0");
    } else {
        next_.setText(control, text);
    }
}

std::string MutantRuntime::text(forms::ControlId control) const {
    if (fault_ == Fault::unitBoxStuck && control == txtBid) {
        return "10";
    }
    return next_.text(control);
}

void MutantRuntime::setBackColour(forms::ControlId control, forms::BgrColour colour) {
    if (fault_ == Fault::framesSwapped) {
        next_.setBackColour(control == Shape1 ? Shape2 : Shape1, colour);
        return;
    }
    next_.setBackColour(control, colour);
}

void MutantRuntime::setInputProblem(forms::ControlId textBox, std::string_view reason) {
    if (fault_ != Fault::cueLost) {
        next_.setInputProblem(textBox, reason);
    }
}

void MutantRuntime::setTimerEnabled(forms::TimerId timer, bool enabled) {
    if (fault_ == Fault::clockNotRestarted && timer == korvo::timer::tmrClock && enabled) {
        return;
    }
    next_.setTimerEnabled(timer, enabled);
}

void MutantRuntime::pump() {
    if (fault_ != Fault::pumpSwallowsEnd) {
        next_.pump();
        return;
    }
    try {
        next_.pump();
    } catch (const forms::ProgramEnded&) {
        // The bug: the handler carries on as if the pump had returned.
    }
}

void MutantRuntime::pause(std::chrono::milliseconds duration) {
    next_.pause(duration);
}

void MutantRuntime::end() {
    try {
        next_.end();
    } catch (const forms::ProgramEnded&) {
        if (fault_ == Fault::writeAfterEnd) {
            next_.setText(lblCash, "");
        }
        throw;
    }
    // The compiler cannot see through the virtual call that end never returns.
    throw forms::ProgramEnded{};
}

void MutantRuntime::reseedRandom() {
    next_.reseedRandom();
}

float MutantRuntime::nextRandom() {
    const float r = next_.nextRandom();
    if (fault_ != Fault::staleRandom) {
        return r;
    }
    const float stale = previousRandom_;
    previousRandom_ = r;
    return stale;
}

}  // namespace random_play
