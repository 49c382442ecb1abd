#pragma once

#include "forms/runtime.h"

namespace bench {

// The game window's layout with handlers that do nothing: what the virtual-time runtime costs on
// its own for the same controls, timers and moves, the floor the game's handlers stand on.
class IdleForm final : public forms::Form {
public:
    const forms::Layout& layout() const override;
    void load() override {}
    void click(forms::ControlId) override {}
    void tick(forms::TimerId) override {}
    void changed(forms::ControlId) override {}
};

}  // namespace bench
