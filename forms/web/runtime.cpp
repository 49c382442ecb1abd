#include "forms/web/runtime.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "forms/web/dom.h"

namespace forms::web {

namespace {

Runtime* currentRuntime = nullptr;

// A take-in within this long of the thread's return from the browser leaves it to the next one:
// the listeners have just run, and what they post in between waits at most this long. The pumps of
// a tick's handler, and a round straight after the loop's wait, then cost the page no task each.
constexpr std::chrono::milliseconds takeInGap{4};

double toPixels(int twips) {
    return static_cast<double>(twips) / twipsPerPixel;
}

// The platform's window colours, as the desktop's style draws them.
constexpr BgrColour windowBackground = 0x00EFEFEF;
constexpr BgrColour windowText = 0x00000000;

// By hand rather than with snprintf, which would bring the whole of printf into the module.
std::string cssColour(BgrColour colour) {
    constexpr std::string_view hexDigits = "0123456789abcdef";
    std::string text = "#";
    for (const int channel : {redOf(colour), greenOf(colour), blueOf(colour)}) {
        text += hexDigits[channel >> 4];
        text += hexDigits[channel & 0xF];
    }
    return text;
}

std::string cssColour(Paint paint) {
    switch (paint.source) {
        case Paint::Source::Default:
            return {};
        case Paint::Source::Fixed:
            return cssColour(paint.value);
        case Paint::Source::WindowBackground:
            return cssColour(windowBackground);
        case Paint::Source::WindowText:
            return cssColour(windowText);
    }
    return {};
}

// A point is 1/72 inch and a CSS pixel 1/96.
double fontPixels(const std::optional<Font>& font) {
    constexpr double defaultPoints = 8.25;
    return (font ? font->points : defaultPoints) * 96.0 / 72.0;
}

// Each control that takes the focus by Tab, in the order of its tab index (1 first, as the DOM
// counts), 0 for the others.
std::vector<int> tabOrders(const Layout& layout) {
    std::vector<std::size_t> focusable;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const ControlRow& row = layout.controls[i];
        const bool takesFocus = row.kind == ControlKind::Button || row.kind == ControlKind::TextBox;
        if (takesFocus && row.tabIndex && row.visible) {
            focusable.push_back(i);
        }
    }
    // A control's place: after each with a lower tab index, and after those with the same one that
    // come before it in the table. Counted rather than sorted: std::stable_sort's merge would be
    // 4 kB of the page's module, for a window of some twenty controls.
    const auto before = [&](std::size_t a, std::size_t b) {
        const int tabA = *layout.controls[a].tabIndex;
        const int tabB = *layout.controls[b].tabIndex;
        return tabA < tabB || (tabA == tabB && a < b);
    };
    std::vector<int> orders(layout.controls.size(), 0);
    for (const std::size_t control : focusable) {
        orders[control] = 1 + static_cast<int>(std::count_if(
                                  focusable.begin(), focusable.end(),
                                  [&](std::size_t other) { return before(other, control); }));
    }
    return orders;
}

// Sends the page the arrangement for a tall screen, each control by its index in the layout.
void addPortrait(const Layout& layout, const Arrangement& portrait) {
    forms_web_add_portrait(toPixels(portrait.clientWidth), toPixels(portrait.clientHeight));
    for (const Placement& placement : portrait.placements) {
        const auto row = std::find_if(
            layout.controls.begin(), layout.controls.end(),
            [&](const ControlRow& control) { return control.name == placement.control; });
        if (row == layout.controls.end()) {
            throw std::logic_error("the portrait arrangement places a control the window lacks");
        }
        forms_web_place_in_portrait(static_cast<std::size_t>(row - layout.controls.begin()),
                                    toPixels(placement.left), toPixels(placement.top),
                                    toPixels(placement.width), toPixels(placement.height),
                                    fontPixels(placement.font ? placement.font : row->font));
    }
}

}  // namespace

Runtime::Runtime(std::string_view hostId, const ClosingNotice& notice)
    : EventLoop(static_cast<EventLoop::Platform&>(*this)), hostId_(hostId), notice_(notice) {
    currentRuntime = this;
    reseedRandom();
}

Runtime* Runtime::current() {
    return currentRuntime;
}

void Runtime::run(Form& form) {
    start(form);
    while (!ended()) {
        waitForWork();
        if (accepting()) {
            takeIn();
            runRound();
        }
    }
}

void Runtime::start(Form& form) {
    const Layout& layout = form.layout();
    const std::string back = cssColour(layout.back);
    forms_web_build_window(hostId_.data(), hostId_.size(), layout.caption.data(),
                           layout.caption.size(), toPixels(layout.clientWidth),
                           toPixels(layout.clientHeight), back.data(), back.size(),
                           layout.rightToLeft);
    forms_web_set_control_kinds(
        static_cast<int>(ControlKind::Label), static_cast<int>(ControlKind::TextBox),
        static_cast<int>(ControlKind::Button), static_cast<int>(ControlKind::Shape));
    forms_web_set_borders(static_cast<int>(Border::Flat), static_cast<int>(Border::Sunken));
    forms_web_set_text_entries(static_cast<int>(TextEntry::Decimal),
                               static_cast<int>(TextEntry::SignedDecimal));
    const std::vector<int> orders = tabOrders(layout);
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const ControlRow& row = layout.controls[i];
        const std::string rowBack = cssColour(row.back);
        const std::string rowFore = cssColour(row.fore);
        forms_web_add_control(i, row.name.data(), row.name.size(), static_cast<int>(row.kind),
                              toPixels(row.left), toPixels(row.top), toPixels(row.width),
                              toPixels(row.height), row.text.data(), row.text.size(),
                              rowBack.data(), rowBack.size(), rowFore.data(), rowFore.size(),
                              fontPixels(row.font), row.font && row.font->bold,
                              row.alignment == Alignment::Centre, static_cast<int>(row.border),
                              orders[i], row.visible, row.maxLength, static_cast<int>(row.entry),
                              std::toupper(static_cast<unsigned char>(row.fixedAccessKey)));
    }
    describeWindow(layout);
    if (layout.portrait) {
        addPortrait(layout, *layout.portrait);
    }
    writes_.clear();
    due_ = 0;
    begin(form);
    if (!ended()) {
        showWrites();
        forms_web_show();
    }
}

void Runtime::round() {
    if (!accepting()) {
        return;
    }
    showWrites();
    yieldToBrowser();
    runRound();
}

EventLoop::Instant Runtime::clockNow() const {
    return std::chrono::duration_cast<Instant>(
        std::chrono::duration<double, std::milli>(emscripten_get_now()));
}

void Runtime::takeIn() {
    // What was written so far is due to show; it reaches the DOM when the thread next returns to
    // the browser, here or at a pause.
    due_ = writes_.size();
    if (clockNow() - backFromBrowser_ >= takeInGap) {
        showWrites();
        yieldToBrowser();
    }
}

void Runtime::yieldToBrowser() {
    forms_web_wait(0);
    backFromBrowser_ = clockNow();
}

void Runtime::sleep(std::chrono::milliseconds duration) {
    // A pause shows what a pump made due before it, and nothing written since.
    showDueWrites();
    forms_web_sleep(static_cast<double>(duration.count()));
    backFromBrowser_ = clockNow();
}

void Runtime::showText(ControlId control, std::string_view text) {
    queueWrite(Write::Kind::Text, control.index, text);
}

void Runtime::showBackColour(ControlId control, BgrColour colour) {
    queueWrite(Write::Kind::BackColour, control.index, cssColour(colour));
}

void Runtime::showInputProblem(ControlId textBox, std::string_view reason) {
    queueWrite(Write::Kind::InputProblem, textBox.index, reason);
}

void Runtime::queueWrite(Write::Kind kind, std::size_t control, std::string_view value) {
    // Written again since the last write that is due to show: the last value alone reaches the
    // DOM, as the browser would only ever draw that one.
    const auto pending = std::find_if(
        writes_.begin() + static_cast<std::ptrdiff_t>(due_), writes_.end(),
        [&](const Write& write) { return write.kind == kind && write.control == control; });
    if (pending != writes_.end()) {
        pending->value.assign(value);
    } else {
        writes_.push_back({kind, control, std::string(value)});
    }
    if (depth() == 0) {
        showWrites();
    }
}

void Runtime::returnedToLoop() {
    due_ = writes_.size();
}

void Runtime::showWrites() {
    due_ = writes_.size();
    showDueWrites();
}

// The writes that are due to show, in the order they were made, each control's last of a kind
// alone: only the browser, when the thread returns to it, can show any of them.
void Runtime::showDueWrites() {
    const auto due = writes_.begin() + static_cast<std::ptrdiff_t>(due_);
    for (auto write = writes_.begin(); write != due; ++write) {
        const bool writtenAgain = std::any_of(write + 1, due, [&](const Write& later) {
            return later.kind == write->kind && later.control == write->control;
        });
        if (writtenAgain) {
            continue;
        }
        switch (write->kind) {
            case Write::Kind::Text:
                forms_web_set_text(write->control, write->value.data(), write->value.size());
                break;
            case Write::Kind::BackColour:
                forms_web_set_back(write->control, write->value.data(), write->value.size());
                break;
            case Write::Kind::InputProblem:
                forms_web_set_problem(write->control, write->value.data(), write->value.size());
                break;
        }
    }
    writes_.erase(writes_.begin(), due);
    due_ = 0;
}

void Runtime::showDescription(ControlId control, std::string_view description) {
    forms_web_set_description(control.index, description.data(), description.size());
}

void Runtime::windowDown() {
    writes_.clear();
    due_ = 0;
    forms_web_close_window(notice_.text.data(), notice_.text.size(), notice_.reopen.data(),
                           notice_.reopen.size());
}

void Runtime::waitForWork() {
    showWrites();
    if (eventsWaiting()) {
        return;
    }
    const std::optional<Instant> soonest = soonestDue();
    const double milliseconds =
        soonest ? std::chrono::duration<double, std::milli>(*soonest - clockNow()).count()
                : std::numeric_limits<double>::infinity();
    if (milliseconds > 0) {
        forms_web_wait(milliseconds);
        backFromBrowser_ = clockNow();
    }
}

}  // namespace forms::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void forms_web_post_click(std::size_t index) {
    if (forms::web::Runtime* runtime = forms::web::Runtime::current()) {
        runtime->postClick(forms::ControlId{index});
    }
}

// The box's text whole, of its length in bytes: a NUL in it is a character like any other.
EMSCRIPTEN_KEEPALIVE void forms_web_post_edit(std::size_t index, const char* text,
                                              std::size_t length) {
    if (forms::web::Runtime* runtime = forms::web::Runtime::current()) {
        runtime->postEdit(forms::ControlId{index}, std::string_view(text, length));
    }
}
}
