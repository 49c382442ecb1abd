#pragma once

// A small window for the runtime's own tests: two labels (one raising change), a button, a text
// box raising change, a shape, and three timers. Its handlers run whatever a test gives them.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/layout.h"
#include "forms/sim/handler.h"
#include "forms/sim/runtime.h"

namespace toy {

inline constexpr forms::ControlId lblPlain{0};
inline constexpr forms::ControlId lblEcho{1};   // raises change
inline constexpr forms::ControlId cmdGo{2};     // caption "&Go"
inline constexpr forms::ControlId txtUnits{3};  // raises change
inline constexpr forms::ControlId shpFrame{4};
inline constexpr forms::TimerId tmrA{0};     // 1000 ms, enabled at creation
inline constexpr forms::TimerId tmrB{1};     // 1000 ms, enabled at creation
inline constexpr forms::TimerId tmrSlow{2};  // 2500 ms, disabled at creation

inline constexpr forms::BgrColour teal = 0x00C0C000;
inline constexpr forms::BgrColour paleCyan = 0x00FFFFC0;

const forms::Layout& layout();

class ToyForm final : public forms::Form {
public:
    using Body = std::function<void()>;

    // What every dispatch of handler runs, unless one is given for its dispatch-th dispatch.
    void on(forms::sim::Handler handler, Body body);
    void on(forms::sim::Handler handler, int dispatch, Body body);

    void mark(std::string step) { marks.push_back(std::move(step)); }
    std::vector<std::string> marks;

    const forms::Layout& layout() const override { return toy::layout(); }
    void load() override { run(forms::sim::Handler::load()); }
    void click(forms::ControlId button) override { run(forms::sim::Handler::click(button)); }
    void tick(forms::TimerId timer) override { run(forms::sim::Handler::tick(timer)); }
    void changed(forms::ControlId control) override { run(forms::sim::Handler::changed(control)); }

private:
    using Key = std::pair<int, std::size_t>;
    static Key keyOf(forms::sim::Handler handler);
    void run(forms::sim::Handler handler);

    std::map<Key, Body> everyDispatch_;
    std::map<std::pair<Key, int>, Body> oneDispatch_;
    std::map<Key, int> dispatches_;
};

// Leaves only the given timers enabled, so a trace shows just what a test is about.
void keepOnly(forms::sim::Runtime& sim, const std::vector<forms::TimerId>& timers);

// The virtual instants at which the runtime entered handler, in milliseconds.
std::vector<long long> entryTimes(const forms::sim::Trace& trace, forms::sim::Handler handler);

}  // namespace toy
