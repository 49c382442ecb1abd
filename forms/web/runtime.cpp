#include "forms/web/runtime.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

#include "forms/web/dom.h"

namespace forms::web {

namespace {

Runtime* currentRuntime = nullptr;

double nowMs() {
    return emscripten_get_now();
}

double toPixels(int twips) {
    return static_cast<double>(twips) / twipsPerPixel;
}

// The platform's window colours, as the desktop's style draws them.
constexpr BgrColour windowBackground = 0x00EFEFEF;
constexpr BgrColour windowText = 0x00000000;

std::string cssColour(BgrColour colour) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", redOf(colour), greenOf(colour),
                  blueOf(colour));
    return text.data();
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
    std::stable_sort(focusable.begin(), focusable.end(), [&](std::size_t a, std::size_t b) {
        return *layout.controls[a].tabIndex < *layout.controls[b].tabIndex;
    });
    std::vector<int> orders(layout.controls.size(), 0);
    for (std::size_t rank = 0; rank < focusable.size(); ++rank) {
        orders[focusable[rank]] = static_cast<int>(rank) + 1;
    }
    return orders;
}

}  // namespace

Runtime::Runtime() {
    currentRuntime = this;
    reseedRandom();
}

Runtime* Runtime::current() {
    return currentRuntime;
}

void Runtime::run(Form& form) {
    start(form);
    while (!ended_) {
        waitForWork();
        round();
    }
}

void Runtime::start(Form& form) {
    const Layout& layout = form.layout();
    for (const TimerRow& row : layout.timers) {
        if (row.intervalMs <= 0) {
            throw std::invalid_argument("timer " + std::string(row.name) +
                                        " needs a positive interval");
        }
    }
    form_ = &form;
    layout_ = &layout;
    ended_ = false;
    shown_ = false;
    depth_ = 0;
    pumpsDispatching_ = 0;
    posted_.clear();

    forms_web_build_window(std::string(layout.caption).c_str(), toPixels(layout.clientWidth),
                           toPixels(layout.clientHeight), cssColour(layout.back).c_str());
    const std::vector<int> orders = tabOrders(layout);
    accessibility_.emplace(
        layout, layout.back.source == Paint::Source::Fixed ? layout.back.value : windowBackground);
    texts_.clear();
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const ControlRow& row = layout.controls[i];
        texts_.emplace_back(row.text);
        forms_web_add_control(
            i, std::string(row.name).c_str(), static_cast<int>(row.kind), toPixels(row.left),
            toPixels(row.top), toPixels(row.width), toPixels(row.height), texts_.back().c_str(),
            cssColour(row.back).c_str(), cssColour(row.fore).c_str(), fontPixels(row.font),
            row.font && row.font->bold, row.alignment == Alignment::Centre,
            static_cast<int>(row.border), orders[i], row.visible, row.maxLength,
            row.entry == TextEntry::Decimal);
        if (const std::string& name = accessibility_->nameOf(ControlId{i}); !name.empty()) {
            forms_web_set_name(i, name.c_str());
        }
    }
    timers_.clear();
    const double created = nowMs();
    for (const TimerRow& row : layout.timers) {
        Timer timer{static_cast<double>(row.intervalMs)};
        timer.enabled = row.enabledAtCreation;
        timer.dueMs = created + timer.intervalMs;
        timers_.push_back(timer);
    }

    callForm([this] { form_->load(); });
    if (!ended_) {
        forms_web_show();
        shown_ = true;
    }
}

void Runtime::round() {
    if (!accepting()) {
        return;
    }
    const Snapshot waiting = snapshot();
    forms_web_wait(0);
    serve(waiting);
}

void Runtime::postClick(ControlId button) {
    if (!accepting()) {
        return;
    }
    posted_.push_back({Posted::Kind::Click, button.index, {}, nextSequence_++});
}

void Runtime::postAccessKey(ControlId button, bool repeated) {
    if (!accepting()) {
        return;
    }
    // A held key must not build a backlog that runs on after its release.
    if (repeated && std::any_of(posted_.begin(), posted_.end(), [&](const Posted& p) {
            return p.kind == Posted::Kind::Click && p.control == button.index;
        })) {
        return;
    }
    postClick(button);
}

void Runtime::postEdit(ControlId textBox, std::string text) {
    if (!accepting()) {
        return;
    }
    posted_.push_back({Posted::Kind::Edit, textBox.index, std::move(text), nextSequence_++});
}

void Runtime::setText(ControlId control, std::string_view text) {
    std::string& held = texts_.at(control.index);
    const bool changed = held != text;
    held.assign(text);
    // After the end the window is gone; a handler that carries on writes only the text.
    if (ended_) {
        return;
    }
    // The same text again is news too: a deal that leaves the cash as it was says so.
    accessibility_->textWritten(control, held);
    if (!changed) {
        return;
    }
    forms_web_set_text(control.index, held.c_str());
    const ControlRow& row = layout_->controls[control.index];
    if (row.raisesChange) {
        callForm([this, control] { form_->changed(control); });
    }
}

std::string Runtime::text(ControlId control) const {
    return texts_.at(control.index);
}

void Runtime::setBackColour(ControlId control, BgrColour colour) {
    if (ended_) {
        return;
    }
    forms_web_set_back(control.index, cssColour(colour).c_str());
    accessibility_->backColourChanged(control, colour);
}

void Runtime::setInputProblem(ControlId textBox, std::string_view reason) {
    if (ended_) {
        return;
    }
    forms_web_set_problem(textBox.index, std::string(reason).c_str());
    accessibility_->inputProblemChanged(textBox, reason);
}

void Runtime::setTimerEnabled(TimerId timer, bool enabled) {
    Timer& state = timers_.at(timer.index);
    if (state.enabled == enabled) {
        return;
    }
    state.enabled = enabled;
    if (enabled) {
        state.dueMs = nowMs() + state.intervalMs;
    }
    accessibility_->timerSwitched(timer);
}

void Runtime::pump() {
    if (ended_) {
        throw ProgramEnded();
    }
    const Snapshot waiting = snapshot();
    forms_web_wait(0);
    // A pump in load(), before the window shows, dispatches nothing, as on the other backends.
    if (shown_ && pumpsDispatching_ < pumpNestingLimit) {
        ++pumpsDispatching_;
        try {
            serve(waiting);
        } catch (...) {
            --pumpsDispatching_;
            throw;
        }
        --pumpsDispatching_;
    }
    if (ended_) {
        throw ProgramEnded();
    }
}

void Runtime::pause(std::chrono::milliseconds duration) {
    // The page has one thread and no way to sleep on it: blocking it is a wait on the clock.
    const double until = nowMs() + static_cast<double>(duration.count());
    while (nowMs() < until) {
    }
}

void Runtime::end() {
    finish();
    throw ProgramEnded();
}

void Runtime::reseedRandom() {
    // The page's clock is coarse on purpose; two reseeds within one of its steps still differ.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto clock = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
    lastSeed_ = std::max(clock, lastSeed_ + 1);
    random_.reseed(lastSeed_);
}

float Runtime::nextRandom() {
    return random_.next();
}

Runtime::Snapshot Runtime::snapshot() const {
    return {nowMs(), nextSequence_};
}

void Runtime::serve(const Snapshot& waiting) {
    const std::uint64_t round = ++roundSerial_;
    while (!ended_) {
        Timer* timer = nextDueTick(waiting.startMs, round);
        if (timer == nullptr) {
            break;
        }
        timer->takenInRound = round;
        timer->dueMs += timer->intervalMs;
        if (timer->dueMs < waiting.startMs) {
            timer->dueMs = waiting.startMs + timer->intervalMs;
        }
        if (timer->running > 0) {
            continue;
        }
        const TimerId id{static_cast<std::size_t>(timer - timers_.data())};
        ++timer->running;
        // The vector of timers never changes size while a form runs, so the pointer stays.
        try {
            callForm([this, id] { form_->tick(id); });
        } catch (...) {
            --timer->running;
            throw;
        }
        --timer->running;
    }
    while (!ended_ && !posted_.empty() && posted_.front().sequence < waiting.postedBefore) {
        const Posted event = std::move(posted_.front());
        posted_.pop_front();
        deliver(event);
    }
}

Runtime::Timer* Runtime::nextDueTick(double roundStartMs, std::uint64_t round) {
    Timer* next = nullptr;
    for (Timer& timer : timers_) {
        if (!timer.enabled || timer.dueMs > roundStartMs || timer.takenInRound == round) {
            continue;
        }
        if (next == nullptr || timer.dueMs < next->dueMs) {
            next = &timer;
        }
    }
    return next;
}

void Runtime::deliver(const Posted& event) {
    const ControlId control{event.control};
    if (event.kind == Posted::Kind::Click) {
        callForm([this, control] { form_->click(control); });
        return;
    }
    std::string& held = texts_[event.control];
    if (held == event.text) {
        return;
    }
    held = event.text;
    if (layout_->controls[event.control].raisesChange) {
        callForm([this, control] { form_->changed(control); });
    }
}

// Every call into the form passes here. At the outermost one ProgramEnded stops: the end has
// been recorded and the window taken down; inside a pump or a write it goes on unwinding.
template <typename Call>
void Runtime::callForm(Call&& call) {
    if (ended_) {
        return;
    }
    ++depth_;
    try {
        call();
    } catch (const ProgramEnded&) {
        --depth_;
        finish();
        if (depth_ > 0) {
            throw;
        }
        return;
    } catch (...) {
        --depth_;
        throw;
    }
    --depth_;
}

void Runtime::waitForWork() {
    if (!posted_.empty()) {
        return;
    }
    double soonest = std::numeric_limits<double>::infinity();
    for (const Timer& timer : timers_) {
        if (timer.enabled) {
            soonest = std::min(soonest, timer.dueMs);
        }
    }
    const double now = nowMs();
    if (soonest > now) {
        forms_web_wait(soonest - now);
    }
}

void Runtime::finish() {
    if (ended_) {
        return;
    }
    ended_ = true;
    posted_.clear();
    forms_web_close_window();
}

}  // namespace forms::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void forms_web_post_click(std::size_t index) {
    if (forms::web::Runtime* runtime = forms::web::Runtime::current()) {
        runtime->postClick(forms::ControlId{index});
    }
}

EMSCRIPTEN_KEEPALIVE void forms_web_post_access_key(std::size_t index, int repeated) {
    if (forms::web::Runtime* runtime = forms::web::Runtime::current()) {
        runtime->postAccessKey(forms::ControlId{index}, repeated != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void forms_web_post_edit(std::size_t index, const char* text) {
    if (forms::web::Runtime* runtime = forms::web::Runtime::current()) {
        runtime->postEdit(forms::ControlId{index}, text);
    }
}
}
