#pragma once

// The virtual-time runtime as the window sees it, with a log of every text and back colour the
// window writes, at the virtual instant it writes it. The runtime's own state shows only where a
// beat ends; the log also shows what a display held for a moment inside a handler, such as the
// first of two spread lines on one beat or the time-left line just before the end of a game.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/sim/runtime.h"
#include "tests/support/forwarding_runtime.h"

namespace window_test {

class RecordingRuntime final : public test_support::ForwardingRuntime {
public:
    struct TextWrite {
        std::chrono::milliseconds at;
        forms::ControlId control;
        std::string text;
    };
    struct ColourWrite {
        std::chrono::milliseconds at;
        forms::ControlId control;
        forms::BgrColour colour;
    };

    explicit RecordingRuntime(forms::sim::Runtime& sim) : ForwardingRuntime(sim), sim_(sim) {}

    // Every write the window made, also one of the text a control already held.
    const std::vector<TextWrite>& textWrites() const { return textWrites_; }
    const std::vector<ColourWrite>& colourWrites() const { return colourWrites_; }
    std::vector<std::string> textsWritten(forms::ControlId control) const;
    std::vector<forms::BgrColour> coloursWritten(forms::ControlId control) const;
    std::size_t writes() const { return textWrites_.size() + colourWrites_.size(); }
    // How many writes the window had made when it ended the program; empty while it has not.
    std::optional<std::size_t> writesAtEnd() const { return writesAtEnd_; }
    void clear();

    void setText(forms::ControlId control, std::string_view text) override;
    void setBackColour(forms::ControlId control, forms::BgrColour colour) override;
    [[noreturn]] void end() override;

private:
    forms::sim::Runtime& sim_;
    std::vector<TextWrite> textWrites_;
    std::vector<ColourWrite> colourWrites_;
    std::optional<std::size_t> writesAtEnd_;
};

}  // namespace window_test
