/*
 * Brackets each handler call for the referee: entering comes first, then left on a normal return
 * or unwound when ProgramEnded passes through.
 */
#include "tests/random_play/watched_form.h"

namespace random_play {

using forms::sim::Handler;

template <typename Call>
void WatchedForm::run(Handler handler, Call&& call) {
    referee_.entering(handler);
    try {
        call();
    } catch (const forms::ProgramEnded&) {
        referee_.unwound(handler);
        // Rethrown so that the end of the program still reaches the caller.
        throw;
    }
    referee_.left(handler);
}

void WatchedForm::load() {
    run(Handler::load(), [this] { form_.load(); });
}

void WatchedForm::click(forms::ControlId button) {
    run(Handler::click(button), [this, button] { form_.click(button); });
}

void WatchedForm::tick(forms::TimerId timer) {
    run(Handler::tick(timer), [this, timer] { form_.tick(timer); });
}

void WatchedForm::changed(forms::ControlId control) {
    run(Handler::changed(control), [this, control] { form_.changed(control); });
}

}  // namespace random_play
