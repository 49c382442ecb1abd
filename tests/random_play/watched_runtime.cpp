/*
 * Reports each call to the referee before forwarding it to the real runtime, so the referee can
 * judge a call before it takes effect.
 */
#include "tests/random_play/watched_runtime.h"

namespace random_play {

void WatchedRuntime::setText(forms::ControlId control, std::string_view text) {
    referee_.calling("setText");
    // Told before the write, since a write can run a change handler inside it.
    referee_.writing(control, text);
    ForwardingRuntime::setText(control, text);
}

std::string WatchedRuntime::text(forms::ControlId control) const {
    referee_.calling("text");
    return ForwardingRuntime::text(control);
}

void WatchedRuntime::setBackColour(forms::ControlId control, forms::BgrColour colour) {
    referee_.calling("setBackColour");
    ForwardingRuntime::setBackColour(control, colour);
}

void WatchedRuntime::setInputProblem(forms::ControlId textBox, std::string_view reason) {
    referee_.calling("setInputProblem");
    ForwardingRuntime::setInputProblem(textBox, reason);
}

void WatchedRuntime::setTimerEnabled(forms::TimerId timer, bool enabled) {
    referee_.calling("setTimerEnabled");
    ForwardingRuntime::setTimerEnabled(timer, enabled);
}

void WatchedRuntime::pump() {
    referee_.calling("pump");
    referee_.pumping();
    // Runs between pumping() and the real pump, so what it does is in place when the pump starts.
    // The check matters because calling an empty std::function throws.
    if (meanwhile_) {
        meanwhile_();
    }
    try {
        ForwardingRuntime::pump();
    } catch (const forms::ProgramEnded&) {
        referee_.programEnded();
        throw;
    }
    // Reached only when the pump returns; a pump that ends the program reports programEnded
    // instead.
    referee_.pumped();
}

void WatchedRuntime::pause(std::chrono::milliseconds duration) {
    referee_.calling("pause");
    ForwardingRuntime::pause(duration);
    if (meanwhile_) {
        meanwhile_();
    }
}

void WatchedRuntime::end() {
    referee_.calling("end");
    // Must come before the forwarded call, which does not return.
    referee_.programEnded();
    ForwardingRuntime::end();
}

void WatchedRuntime::reseedRandom() {
    referee_.calling("reseedRandom");
    ForwardingRuntime::reseedRandom();
}

float WatchedRuntime::nextRandom() {
    referee_.calling("nextRandom");
    // The value exists only after the draw, so it is reported separately.
    const float r = ForwardingRuntime::nextRandom();
    referee_.drawn(r);
    return r;
}

}  // namespace random_play
