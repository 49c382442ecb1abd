/*
 * Defines the toy window's tables and the form whose handlers write a nested trace while running
 * bodies from a test. load, click, tick and changed pass a handler and its trace name to run,
 * which counts the dispatch, picks a body, and records entry and exit around it. A body that makes
 * the runtime dispatch again re-enters run, and depth_ carries the nesting between those calls.
 */
#include "tests/support/toy_form.h"

#include <algorithm>
#include <array>

namespace toy {

namespace {

using forms::Alignment;
using forms::Border;
using forms::ControlKind;
using forms::ControlRow;
using forms::Font;
using forms::Paint;

constexpr Font bold12{12, true};
constexpr Font normal12{12, false};

// The frame and its button keep the game's margins: 90 twips left and right, 120 above, 90
// below. The hidden label lies over the window background, where a painted one would show.
constexpr std::array<ControlRow, 7> controls{{
    {"lblCaption", ControlKind::Label, 300, 300, 1800, 375, "Caption", Paint::fixed(paleCyan),
     Paint::windowText(), bold12, Alignment::Left, Border::Flat, 0, true, false},
    {"lblCarrier", ControlKind::Label, 2400, 300, 1800, 375, "", Paint::windowBackground(),
     Paint::windowText(), normal12, Alignment::Centre, Border::Sunken, 6, true, true},
    {"txtUnits", ControlKind::TextBox, 300, 1200, 1335, 375, "10", Paint{}, Paint{}, normal12,
     Alignment::Centre, Border::None, 4, true, true, unitsMaxLength},
    {"Shape1", ControlKind::Shape, 2310, 1080, 1515, 825, "", Paint::fixed(adviceGreen),
     Paint::fixed(silver), std::nullopt, Alignment::Left, Border::None, std::nullopt, true, false},
    // Alt+G by its caption, and Alt+K whatever its caption.
    {"cmdGo", ControlKind::Button, 2400, 1200, 1335, 615, "&Go", Paint::fixed(goGreen), Paint{},
     bold12, Alignment::Centre, Border::None, 2, true, false, 0, forms::TextEntry::Any, 'K'},
    {"cmdOther", ControlKind::Button, 4200, 1200, 1335, 615, "Other", Paint{}, Paint{},
     Font{9.75, false}, Alignment::Centre, Border::None, 5, true, false},
    {"lblHidden", ControlKind::Label, 300, 2400, 1800, 375, "Hidden", Paint::fixed(hiddenRed),
     Paint{}, std::nullopt, Alignment::Left, Border::None, 1, false, false},
}};

// Row order must match the TimerId constants, as load makes ids from indexes and tick looks names
// up by them.
constexpr std::array<forms::TimerRow, 4> timers{{
    {"tmrFast", fastIntervalMs, true},
    {"tmrA", 1000, true},
    {"tmrB", 1000, true},
    {"tmrSlow", 2500, false},
}};

constexpr forms::Layout toyLayout{"Toy", Paint::fixed(teal), 6000, 3300, controls, timers};

}  // namespace

const forms::Layout& layout() {
    return toyLayout;
}

// Keeps a reference, so the runtime must outlive the form. With the default empty list, load stops
// every timer.
ToyForm::ToyForm(forms::Runtime& runtime, std::vector<forms::TimerId> running)
    : runtime_(runtime), running_(std::move(running)) {}

ToyForm::Key ToyForm::keyOf(forms::Handler handler) {
    return {static_cast<int>(handler.kind), handler.index};
}

void ToyForm::on(forms::Handler handler, Body body) {
    everyDispatch_[keyOf(handler)] = std::move(body);
}

void ToyForm::on(forms::Handler handler, int dispatch, Body body) {
    oneDispatch_[{keyOf(handler), dispatch}] = std::move(body);
}

// Dispatch counts stay: after two clicks of cmdGo the next is still dispatch 3, so a body newly
// given for dispatch 1 would not run.
void ToyForm::forgetBodies() {
    everyDispatch_.clear();
    oneDispatch_.clear();
}

void ToyForm::load() {
    for (std::size_t i = 0; i < timers.size(); ++i) {
        const forms::TimerId timer{i};
        runtime_.setTimerEnabled(
            timer, std::find(running_.begin(), running_.end(), timer) != running_.end());
    }
    // Comes after the timers are set, so a load body can switch them again without being
    // overruled.
    run(forms::Handler::load(), "load");
}

void ToyForm::click(forms::ControlId button) {
    run(forms::Handler::click(button), std::string(controls[button.index].name));
}

void ToyForm::tick(forms::TimerId timer) {
    run(forms::Handler::tick(timer), std::string(timers[timer.index].name));
}

void ToyForm::changed(forms::ControlId control) {
    run(forms::Handler::changed(control), std::string(controls[control.index].name) + "_Change");
}

void ToyForm::run(forms::Handler handler, const std::string& name) {
    const Key key = keyOf(handler);
    // Raised before the body runs, so a nested dispatch of the same handler gets the next number.
    const int dispatch = ++dispatches_[key];
    // Copied, so that a body may replace bodies while it runs.
    Body body;
    if (const auto one = oneDispatch_.find({key, dispatch}); one != oneDispatch_.end()) {
        body = one->second;
    } else if (const auto every = everyDispatch_.find(key); every != everyDispatch_.end()) {
        body = every->second;
    }
    // Fixed before depth_ goes up, so entry and exit share one indent: at depth 1 both start with
    // two spaces.
    const std::string indent(static_cast<std::size_t>(depth_) * 2, ' ');
    trace.push_back(indent + name);
    ++depth_;
    if (body) {
        // A throw unwinds past the exit record, which shows in the trace.
        try {
            body();
        } catch (...) {
            // Without this, a throw would leave later records indented one step too far; the
            // exception itself goes on to the caller.
            --depth_;
            throw;
        }
    }
    --depth_;
    trace.push_back(indent + "/" + name);
}

}  // namespace toy
