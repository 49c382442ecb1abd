/*
 * Logs the window's text and colour writes on their way to the wrapped runtime, and picks one
 * control's writes out of that log in the order they were made.
 */
#include "tests/window/recording_runtime.h"

namespace window_test {

std::vector<std::string> RecordingRuntime::textsWritten(forms::ControlId control) const {
    std::vector<std::string> texts;
    for (const TextWrite& write : textWrites_) {
        if (write.control == control) {
            texts.push_back(write.text);
        }
    }
    return texts;
}

std::vector<forms::BgrColour> RecordingRuntime::coloursWritten(forms::ControlId control) const {
    std::vector<forms::BgrColour> colours;
    for (const ColourWrite& write : colourWrites_) {
        if (write.control == control) {
            colours.push_back(write.colour);
        }
    }
    return colours;
}

void RecordingRuntime::clear() {
    textWrites_.clear();
    colourWrites_.clear();
    // After an end the count becomes 0 instead of empty: it then matches the emptied logs, and
    // writesAtEnd() still tells that the program was ended.
    if (writesAtEnd_) {
        writesAtEnd_ = 0;
    }
}

// Logged before it is passed on, so that a change handler the write runs logs after it.
void RecordingRuntime::setText(forms::ControlId control, std::string_view text) {
    textWrites_.push_back({sim_.now(), control, std::string(text)});
    ForwardingRuntime::setText(control, text);
}

void RecordingRuntime::setBackColour(forms::ControlId control, forms::BgrColour colour) {
    colourWrites_.push_back({sim_.now(), control, colour});
    ForwardingRuntime::setBackColour(control, colour);
}

void RecordingRuntime::end() {
    // Counted before the call is passed on, because end() does not return and a count taken after
    // it would never be stored.
    writesAtEnd_ = writes();
    ForwardingRuntime::end();
}

}  // namespace window_test
