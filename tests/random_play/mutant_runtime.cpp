/*
 * Stands between the game and the next runtime and alters or drops the calls that fault_ selects,
 * passing the others on through ForwardingRuntime. With Fault::none the overrides forward
 * arguments and results unchanged.
 */
#include "tests/random_play/mutant_runtime.h"

#include <string>

#include "window/layout.h"

namespace random_play {

using namespace korvo::control;

void MutantRuntime::setText(forms::ControlId control, std::string_view text) {
    // An empty text clears the display and goes through as it is; "$12.50" would become "$12.500".
    if (fault_ == Fault::askPriceText && control == lblAskPrice && !text.empty()) {
        ForwardingRuntime::setText(control, std::string(text) + "0");
    } else if (fault_ == Fault::cashText && control == lblCash && !text.empty()) {
        ForwardingRuntime::setText(control, "$0.00");
    } else if (fault_ == Fault::spreadLine && control == Label8 && !text.empty()) {
        ForwardingRuntime::setText(control, "Bid Ask Spread  =  1");
    } else if (fault_ == Fault::timeLine && control == lblTimeLeft) {
        return;
    } else if (fault_ == Fault::inventoryText && control == lblInventory) {
        ForwardingRuntime::setText(control, "0");
    } else {
        ForwardingRuntime::setText(control, text);
    }
}

std::string MutantRuntime::text(forms::ControlId control) const {
    if (fault_ == Fault::unitBoxStuck && control == txtBid) {
        return "10";
    }
    return ForwardingRuntime::text(control);
}

void MutantRuntime::setBackColour(forms::ControlId control, forms::BgrColour colour) {
    if (fault_ == Fault::framesSwapped) {
        ForwardingRuntime::setBackColour(control == Shape1 ? Shape2 : Shape1, colour);
        return;
    }
    ForwardingRuntime::setBackColour(control, colour);
}

void MutantRuntime::setInputProblem(forms::ControlId textBox, std::string_view reason) {
    if (fault_ != Fault::cueLost) {
        ForwardingRuntime::setInputProblem(textBox, reason);
    }
}

void MutantRuntime::setTimerEnabled(forms::TimerId timer, bool enabled) {
    // Turning the clock off still goes through, so the fault shows when a game starts and not when
    // it stops.
    if (fault_ == Fault::clockNotRestarted && timer == korvo::timer::tmrClock && enabled) {
        return;
    }
    ForwardingRuntime::setTimerEnabled(timer, enabled);
}

void MutantRuntime::pump() {
    if (fault_ != Fault::pumpSwallowsEnd) {
        ForwardingRuntime::pump();
        return;
    }
    try {
        ForwardingRuntime::pump();
    } catch (const forms::ProgramEnded&) {
        // The bug: the handler carries on as if the pump had returned.
    }
}

void MutantRuntime::end() {
    // The next runtime's end leaves by throwing ProgramEnded, so the catch is the place where a
    // call after the end can be made. The rethrow keeps the promise not to return.
    try {
        ForwardingRuntime::end();
    } catch (const forms::ProgramEnded&) {
        if (fault_ == Fault::writeAfterEnd) {
            ForwardingRuntime::setText(lblCash, "");
        }
        throw;
    }
}

float MutantRuntime::nextRandom() {
    const float r = ForwardingRuntime::nextRandom();
    if (fault_ != Fault::staleRandom) {
        return r;
    }
    // A fresh value is still drawn on each call, so the number of draws below stays right and only
    // the values lag: draws of 0.2 and 0.7 reach the game as 0 and 0.2.
    const float stale = previousRandom_;
    previousRandom_ = r;
    return stale;
}

}  // namespace random_play
