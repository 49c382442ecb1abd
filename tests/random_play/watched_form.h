#pragma once

#include "forms/runtime.h"
#include "tests/random_play/referee.h"

namespace random_play {

// The form the runtime is given: every call goes on to the game's window, and the referee sees
// the handler enter and leave, or be unwound by the end of the program.
class WatchedForm final : public forms::Form {
public:
    WatchedForm(forms::Form& form, Referee& referee) : form_(form), referee_(referee) {}

    const forms::Layout& layout() const override { return form_.layout(); }
    void load() override;
    void click(forms::ControlId button) override;
    void tick(forms::TimerId timer) override;
    void changed(forms::ControlId control) override;

private:
    template <typename Call>
    void run(forms::sim::Handler handler, Call&& call);

    forms::Form& form_;
    Referee& referee_;
};

}  // namespace random_play
