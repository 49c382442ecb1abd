#pragma once

#include "forms/runtime.h"
#include "window/game_window.h"

namespace random_play {

// The game's window with one fault in the way its handlers are called, as a game with that bug
// would run them: for showing that the referee notices a wrong value in the game's own fields.
class MutantForm final : public forms::Form {
public:
    enum class Fault {
        dealsCrossed,   // Buy runs the Sell steps and Sell the Buy steps
        clockTwice,     // each clock tick counts two seconds
        spreadIgnored,  // a change of Label7 runs nothing
        stopIsStart,    // Stop starts a new game
    };

    MutantForm(korvo::frmKorvo& window, Fault fault) : window_(window), fault_(fault) {}

    const forms::Layout& layout() const override { return window_.layout(); }
    void load() override { window_.load(); }
    void click(forms::ControlId button) override;
    void tick(forms::TimerId timer) override;
    void changed(forms::ControlId control) override;

private:
    korvo::frmKorvo& window_;
    Fault fault_;
};

}  // namespace random_play
