#pragma once

// A small window for the contract that every backend keeps, and for the backends' own tests: two
// labels (the second raises change), a text box that raises change and takes at most eight
// characters, a framed button with an access key, a second button, a hidden label and one timer.
// Each handler records its entry and its normal exit, indented by nesting depth, and runs the steps
// a test gives it.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/runtime.h"

namespace toy {

namespace control {
constexpr forms::ControlId caption{0};
constexpr forms::ControlId carrier{1};
constexpr forms::ControlId units{2};
constexpr forms::ControlId frame{3};
constexpr forms::ControlId go{4};
constexpr forms::ControlId other{5};
constexpr forms::ControlId hidden{6};
}  // namespace control

namespace timer {
constexpr forms::TimerId fast{0};
}

constexpr forms::BgrColour teal = 0x00C0C000;
constexpr forms::BgrColour paleCyan = 0x00FFFFC0;
constexpr forms::BgrColour goGreen = 0x0000C000;
constexpr forms::BgrColour adviceGreen = 0x0000FF00;
constexpr forms::BgrColour silver = 0x00C0C0C0;
constexpr forms::BgrColour hiddenRed = 0x000000FF;
constexpr int fastIntervalMs = 50;
constexpr int unitsMaxLength = 8;

const forms::Layout& toyLayout();

class ToyForm final : public forms::Form {
public:
    // By default load disables the timer, so that only a test that wants ticks sees them.
    explicit ToyForm(forms::Runtime& runtime);

    const forms::Layout& layout() const override;
    void load() override;
    void click(forms::ControlId button) override;
    void tick(forms::TimerId timer) override;
    void changed(forms::ControlId control) override;

    std::function<void()> onLoad;
    std::map<std::size_t, std::function<void()>> onClick;
    std::function<void()> onTick;
    std::function<void(forms::ControlId)> onChanged;

    std::vector<std::string> trace;

private:
    void run(const std::string& name, const std::function<void()>& steps);

    int depth_ = 0;
};

}  // namespace toy
