#include "tests/random_play/watched_runtime.h"

namespace random_play {

void WatchedRuntime::setText(forms::ControlId control, std::string_view text) {
    referee_.calling("setText");
    referee_.writing(control, text);
    runtime_.setText(control, text);
}

std::string WatchedRuntime::text(forms::ControlId control) const {
    referee_.calling("text");
    return runtime_.text(control);
}

void WatchedRuntime::setBackColour(forms::ControlId control, forms::BgrColour colour) {
    referee_.calling("setBackColour");
    runtime_.setBackColour(control, colour);
}

void WatchedRuntime::setInputProblem(forms::ControlId textBox, std::string_view reason) {
    referee_.calling("setInputProblem");
    runtime_.setInputProblem(textBox, reason);
}

void WatchedRuntime::setTimerEnabled(forms::TimerId timer, bool enabled) {
    referee_.calling("setTimerEnabled");
    runtime_.setTimerEnabled(timer, enabled);
}

void WatchedRuntime::pump() {
    referee_.calling("pump");
    referee_.pumping();
    if (meanwhile_) {
        meanwhile_();
    }
    try {
        runtime_.pump();
    } catch (const forms::ProgramEnded&) {
        referee_.programEnded();
        throw;
    }
    referee_.pumped();
}

void WatchedRuntime::pause(std::chrono::milliseconds duration) {
    referee_.calling("pause");
    runtime_.pause(duration);
    if (meanwhile_) {
        meanwhile_();
    }
}

void WatchedRuntime::end() {
    referee_.calling("end");
    referee_.programEnded();
    runtime_.end();
}

void WatchedRuntime::reseedRandom() {
    referee_.calling("reseedRandom");
    runtime_.reseedRandom();
}

float WatchedRuntime::nextRandom() {
    referee_.calling("nextRandom");
    const float r = runtime_.nextRandom();
    referee_.drawn(r);
    return r;
}

}  // namespace random_play
