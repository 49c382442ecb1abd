#pragma once

// The small window of the runtimes' tests, the same on every backend: two labels (the second
// raises change), a text box that raises change and takes at most eight characters, a framed
// button with an access key, a second button, a hidden label, a fast timer and three slower ones.
// Each handler records its entry and its normal exit in trace, indented by nesting depth, and runs
// the steps a test gives it, for every dispatch or for one.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/handler.h"
#include "forms/layout.h"
#include "forms/runtime.h"

namespace toy {

inline constexpr forms::ControlId lblCaption{0};
inline constexpr forms::ControlId lblCarrier{1};  // raises change
inline constexpr forms::ControlId txtUnits{2};    // raises change
inline constexpr forms::ControlId Shape1{3};      // the frame around cmdGo
inline constexpr forms::ControlId cmdGo{4};       // caption "&Go"
inline constexpr forms::ControlId cmdOther{5};
inline constexpr forms::ControlId lblHidden{6};
inline constexpr forms::TimerId tmrFast{0};  // fastIntervalMs, enabled at creation
inline constexpr forms::TimerId tmrA{1};     // 1000 ms, enabled at creation
inline constexpr forms::TimerId tmrB{2};     // 1000 ms, enabled at creation
inline constexpr forms::TimerId tmrSlow{3};  // 2500 ms, disabled at creation

inline constexpr forms::BgrColour teal = 0x00C0C000;
inline constexpr forms::BgrColour paleCyan = 0x00FFFFC0;
inline constexpr forms::BgrColour goGreen = 0x0000C000;
inline constexpr forms::BgrColour adviceGreen = 0x0000FF00;
inline constexpr forms::BgrColour silver = 0x00C0C0C0;
inline constexpr forms::BgrColour hiddenRed = 0x000000FF;
inline constexpr int fastIntervalMs = 50;
inline constexpr int unitsMaxLength = 8;

const forms::Layout& layout();

class ToyForm final : public forms::Form {
public:
    using Body = std::function<void()>;

    // Load first leaves only the running timers enabled, so that a test sees just the ticks it
    // is about; then it runs its body.
    explicit ToyForm(forms::Runtime& runtime, std::vector<forms::TimerId> running = {});

    // What every dispatch of handler runs, unless one is given for its dispatch-th dispatch.
    void on(forms::Handler handler, Body body);
    void on(forms::Handler handler, int dispatch, Body body);
    void forgetBodies();

    void mark(std::string step) { marks.push_back(std::move(step)); }
    std::vector<std::string> marks;
    // "cmdGo", "  lblCarrier_Change", "  /lblCarrier_Change", "/cmdGo"; a test may add its own.
    std::vector<std::string> trace;

    const forms::Layout& layout() const override { return toy::layout(); }
    void load() override;
    void click(forms::ControlId button) override;
    void tick(forms::TimerId timer) override;
    void changed(forms::ControlId control) override;

private:
    using Key = std::pair<int, std::size_t>;
    static Key keyOf(forms::Handler handler);
    void run(forms::Handler handler, const std::string& name);

    forms::Runtime& runtime_;
    std::vector<forms::TimerId> running_;
    std::map<Key, Body> everyDispatch_;
    std::map<std::pair<Key, int>, Body> oneDispatch_;
    std::map<Key, int> dispatches_;
    int depth_ = 0;
};

}  // namespace toy
