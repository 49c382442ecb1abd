#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/layout.h"

namespace forms::sim {

// Something a test makes happen: a click on a button, an edit of a text box by the player, a
// close of the window, or a tick of a timer (only as an injection at a pump, see Runtime::atPump).
struct Event {
    enum class Kind : std::uint8_t { Click, Edit, Close, Tick };
    Kind kind;
    std::size_t index = 0;  // the control or timer; 0 for a close
    std::string text;       // the edited text

    static Event click(ControlId button) { return {Kind::Click, button.index, {}}; }
    static Event edit(ControlId textBox, std::string_view text) {
        return {Kind::Edit, textBox.index, std::string(text)};
    }
    static Event close() { return {Kind::Close, 0, {}}; }
    static Event tick(TimerId timer) { return {Kind::Tick, timer.index, {}}; }
};

}  // namespace forms::sim
