/*
 * Builds the constant layout of the toy window and runs the bodies that tests attach to its
 * handlers. The form's load, click, tick and changed all lead to run, which counts the dispatch
 * and picks a body by handler and count, so a body must be attached before the dispatch it is
 * meant for. Two free helpers choose which timers run and read entry instants back from a trace.
 */
#include "tests/sim/toy_form.h"

#include <algorithm>
#include <array>

namespace toy {

namespace {

using forms::Alignment;
using forms::Border;
using forms::ControlKind;
using forms::ControlRow;
using forms::Paint;

constexpr ControlRow row(std::string_view name, ControlKind kind, std::string_view text, Paint back,
                         bool raisesChange) {
    return {name,
            kind,
            0,
            0,
            1200,
            300,
            text,
            back,
            Paint{},
            std::nullopt,
            Alignment::Left,
            Border::None,
            std::nullopt,
            true,
            raisesChange};
}

// A row's place is its ControlId, so the order must match the constants in the header: cmdGo{2} is
// the third row.
constexpr std::array controls{
    row("lblPlain", ControlKind::Label, "plain", Paint::fixed(teal), false),
    row("lblEcho", ControlKind::Label, "", Paint::fixed(paleCyan), true),
    row("cmdGo", ControlKind::Button, "&Go", Paint{}, false),
    row("txtUnits", ControlKind::TextBox, "10", Paint{}, true),
    row("shpFrame", ControlKind::Shape, "", Paint::fixed(teal), false),
};

constexpr std::array timers{
    forms::TimerRow{"tmrA", 1000, true},
    forms::TimerRow{"tmrB", 1000, true},
    forms::TimerRow{"tmrSlow", 2500, false},
};

constexpr forms::Layout toyLayout{"Toy", Paint::fixed(teal), 4000, 3000, controls, timers};

}  // namespace

const forms::Layout& layout() {
    return toyLayout;
}

ToyForm::Key ToyForm::keyOf(forms::sim::Handler handler) {
    return {static_cast<int>(handler.kind), handler.index};
}

void ToyForm::on(forms::sim::Handler handler, Body body) {
    everyDispatch_[keyOf(handler)] = std::move(body);
}

void ToyForm::on(forms::sim::Handler handler, int dispatch, Body body) {
    oneDispatch_[{keyOf(handler), dispatch}] = std::move(body);
}

void ToyForm::run(forms::sim::Handler handler) {
    const Key key = keyOf(handler);
    // Counts from 1 and goes up even when no body is attached, so a body for dispatch 2 waits for
    // the second click whatever the first did.
    const int dispatch = ++dispatches_[key];
    // Copied, so that a body may replace bodies while it runs.
    Body body;
    // A body for one dispatch replaces the general one instead of adding to it; an empty one found
    // here silences that dispatch.
    if (const auto one = oneDispatch_.find({key, dispatch}); one != oneDispatch_.end()) {
        body = one->second;
    } else if (const auto every = everyDispatch_.find(key); every != everyDispatch_.end()) {
        body = every->second;
    }
    if (body) {
        body();
    }
}

void keepOnly(forms::sim::Runtime& sim, const std::vector<forms::TimerId>& timers) {
    for (std::size_t i = 0; i < layout().timers.size(); ++i) {
        const forms::TimerId timer{i};
        // Sets each timer one way or the other, so tmrSlow, off at creation, comes on when listed,
        // and an empty list stops them all.
        sim.setTimerEnabled(timer, std::find(timers.begin(), timers.end(), timer) != timers.end());
    }
}

std::vector<long long> entryTimes(const forms::sim::Trace& trace, forms::sim::Handler handler) {
    std::vector<long long> times;
    for (const forms::sim::TraceEntry& entry : trace.entries()) {
        if (entry.kind == forms::sim::TraceEntry::Kind::Enter && entry.handler == handler) {
            times.push_back(entry.at.count());
        }
    }
    return times;
}

}  // namespace toy
