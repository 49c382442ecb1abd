#pragma once

#include <cstddef>
#include <cstdint>

#include "forms/layout.h"

namespace forms {

// One of the form's entry points, named by its kind and the control or timer it belongs to:
// load, click(cmdBuy), tick(tmrAsk), changed(Label7).
struct Handler {
    enum class Kind : std::uint8_t { Load, Click, Tick, Changed };
    Kind kind;
    std::size_t index;  // the control or timer; 0 for load

    static constexpr Handler load() { return {Kind::Load, 0}; }
    static constexpr Handler click(ControlId button) { return {Kind::Click, button.index}; }
    static constexpr Handler tick(TimerId timer) { return {Kind::Tick, timer.index}; }
    static constexpr Handler changed(ControlId control) { return {Kind::Changed, control.index}; }
    friend constexpr bool operator==(Handler, Handler) = default;
};

}  // namespace forms
