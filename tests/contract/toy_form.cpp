/*
 * Describes a small window in constant tables and answers its events with steps that a test
 * supplies. Load, click, tick and change each pick their steps and hand them to one runner, which
 * records the entry, runs the steps and records the normal exit. A handler set off from inside
 * another handler's steps nests, because they share one depth counter and one trace. Control ids
 * index the table directly, so its rows must stay in the order of the ids in the header.
 */
#include "tests/contract/toy_form.h"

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

constexpr std::array<forms::TimerRow, 1> timers{{{"tmrFast", fastIntervalMs, true}}};

constexpr forms::Layout layout{"Toy", Paint::fixed(teal), 6000, 3300, controls, timers};

}  // namespace

const forms::Layout& toyLayout() {
    return layout;
}

// The default steps hold the runtime by reference, so it must outlive them. A test that replaces
// onLoad also loses the disabling of the timer, which the table starts enabled.
ToyForm::ToyForm(forms::Runtime& runtime)
    : onLoad([&runtime] { runtime.setTimerEnabled(timer::fast, false); }) {}

const forms::Layout& ToyForm::layout() const {
    return toyLayout();
}

void ToyForm::load() {
    run("load", onLoad);
}

// A button without steps still leaves its entry and exit in the trace, since run accepts an empty
// function.
void ToyForm::click(forms::ControlId button) {
    const auto steps = onClick.find(button.index);
    run(std::string(controls[button.index].name),
        steps == onClick.end() ? std::function<void()>{} : steps->second);
}

void ToyForm::tick(forms::TimerId) {
    run("tmrFast", onTick);
}

void ToyForm::changed(forms::ControlId control) {
    run(std::string(controls[control.index].name) + "_Change", [this, control] {
        if (onChanged) {
            onChanged(control);
        }
    });
}

// If the steps of cmdGo change lblCarrier, the trace reads "cmdGo", "  lblCarrier_Change", "
// /lblCarrier_Change", "/cmdGo".
void ToyForm::run(const std::string& name, const std::function<void()>& steps) {
    const std::string indent(static_cast<std::size_t>(depth_) * 2, ' ');
    trace.push_back(indent + name);
    ++depth_;
    if (steps) {
        // A throw unwinds past the exit record, which shows in the trace.
        try {
            steps();
        } catch (...) {
            // Without this, every record after a caught throw would be indented one level too
            // deep.
            --depth_;
            throw;
        }
    }
    --depth_;
    trace.push_back(indent + "/" + name);
}

}  // namespace toy
