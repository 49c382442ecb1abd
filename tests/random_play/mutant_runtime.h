#pragma once

#include "tests/support/forwarding_runtime.h"

namespace random_play {

// A runtime that passes the game's calls on, except for one fault, as a game with that bug would
// make them: for showing that the referee notices each kind of rule broken.
class MutantRuntime final : public test_support::ForwardingRuntime {
public:
    enum class Fault {
        none,
        askPriceText,       // the ask price display shows a digit too many
        staleRandom,        // the game prices a quote with the previous random value
        cashText,           // the cash display keeps showing $0.00
        spreadLine,         // the spread line shows 1 whatever the spread
        framesSwapped,      // the advice lights the other frame
        timeLine,           // the time-left line is never rewritten
        unitBoxStuck,       // the bid unit box always reads "10"
        inventoryText,      // the inventory display shows 0
        cueLost,            // a unit box holding no number is not marked
        clockNotRestarted,  // Start leaves tmrClock off
        writeAfterEnd,      // Exit writes once more after the end
        pumpSwallowsEnd,    // a handler goes on after a close at one of its pumps
    };

    MutantRuntime(forms::Runtime& next, Fault fault) : ForwardingRuntime(next), fault_(fault) {}

    void setText(forms::ControlId control, std::string_view text) override;
    std::string text(forms::ControlId control) const override;
    void setBackColour(forms::ControlId control, forms::BgrColour colour) override;
    void setInputProblem(forms::ControlId textBox, std::string_view reason) override;
    void setTimerEnabled(forms::TimerId timer, bool enabled) override;
    void pump() override;
    [[noreturn]] void end() override;
    float nextRandom() override;

private:
    Fault fault_;
    float previousRandom_ = 0.0f;
};

}  // namespace random_play
