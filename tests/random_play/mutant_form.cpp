/*
 * Hands the runtime's events to the wrapped window, except where the chosen fault sends a click to
 * another handler, runs the clock handler once more or drops a change.
 */
#include "tests/random_play/mutant_form.h"

#include "window/layout.h"

namespace random_play {

using namespace korvo::control;

void MutantForm::click(forms::ControlId button) {
    if (fault_ == Fault::dealsCrossed && button == cmdBuy) {
        window_.cmdSell_Click();
    } else if (fault_ == Fault::dealsCrossed && button == cmdSell) {
        window_.cmdBuy_Click();
    } else if (fault_ == Fault::stopIsStart && button == Command2) {
        window_.Command3_Click();
    } else {
        window_.click(button);
    }
}

void MutantForm::tick(forms::TimerId timer) {
    window_.tick(timer);
    // The extra run comes within the same tick call, after the normal one.
    if (fault_ == Fault::clockTwice && timer == korvo::timer::tmrClock) {
        window_.tmrClock_Timer();
    }
}

void MutantForm::changed(forms::ControlId control) {
    if (fault_ == Fault::spreadIgnored && control == Label7) {
        return;
    }
    window_.changed(control);
}

}  // namespace random_play
