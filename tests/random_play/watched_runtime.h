#pragma once

#include <functional>
#include <utility>

#include "forms/sim/runtime.h"
#include "tests/random_play/referee.h"
#include "tests/support/forwarding_runtime.h"

namespace random_play {

// The runtime the game is given: every call goes on to the virtual-time runtime, and the referee
// sees it first (and the random value and the end of a pump after).
class WatchedRuntime final : public test_support::ForwardingRuntime {
public:
    WatchedRuntime(forms::sim::Runtime& runtime, Referee& referee)
        : ForwardingRuntime(runtime), referee_(referee) {}

    // What the player does while a handler pauses or pumps: run after a pause, before a pump.
    void setMeanwhile(std::function<void()> meanwhile) { meanwhile_ = std::move(meanwhile); }

    void setText(forms::ControlId control, std::string_view text) override;
    std::string text(forms::ControlId control) const override;
    void setBackColour(forms::ControlId control, forms::BgrColour colour) override;
    void setInputProblem(forms::ControlId textBox, std::string_view reason) override;
    void setTimerEnabled(forms::TimerId timer, bool enabled) override;
    void pump() override;
    void pause(std::chrono::milliseconds duration) override;
    [[noreturn]] void end() override;
    void reseedRandom() override;
    float nextRandom() override;

private:
    Referee& referee_;
    std::function<void()> meanwhile_;
};

}  // namespace random_play
