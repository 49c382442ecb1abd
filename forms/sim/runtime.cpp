/*
 * Drives the event loop on a clock that is a plain number, so that a test decides when time
 * passes. The driving calls take in a held close and run rounds; the loop calls back into the
 * overrides here, which move the clock for a pause, keep what the controls show and record steps
 * in the trace. Injections laid down by atPump are matched in pumping against the running frame's
 * dispatch and pump counts, then turned into a click, an edit, a close or a due tick.
 */
#include "forms/sim/runtime.h"

#include <algorithm>
#include <stdexcept>

namespace forms::sim {

namespace {

bool sameLetter(char32_t a, char32_t b) {
    return upperLetter(a) == upperLetter(b);
}

}  // namespace

void Runtime::start(Form& form) {
    if (started()) {
        throw std::logic_error("the runtime has already started a form");
    }
    const Layout& layout = form.layout();
    layout_ = &layout;
    // Injections added before the start could not be checked without a layout, so they are checked
    // here, once layout_ is set and before any handler can run.
    for (const Injection& injection : injections_) {
        checkHandler(injection.where.handler);
        checkEvent(injection.what);
    }
    // These three vectors run parallel to the layout's controls, which lets a ControlId's index
    // address each of them. They are filled before begin, as load() may already write to a
    // control.
    backs_.clear();
    inputProblems_.assign(layout.controls.size(), {});
    descriptions_.assign(layout.controls.size(), {});
    said_.clear();
    for (const ControlRow& row : layout.controls) {
        backs_.push_back(row.back);
    }
    trace_.setLayout(layout);
    begin(form);
}

// Finishes what waits now, then jumps from one due instant to the next. From 0 with a duration of
// 100 and a timer of period 40, the clock stops at 40 and 80, finds 120 past the end and settles
// on 100. A tick due exactly at the end still runs, and a negative duration counts as zero.
void Runtime::advance(Duration duration) {
    requireOutsideHandlers("advance");
    if (!accepting()) {
        return;
    }
    const Duration end = now_ + std::max(duration, Duration{0});
    drain();
    while (accepting()) {
        const std::optional<Instant> next = soonestDue();
        if (!next || *next > end) {
            break;
        }
        // After a handler's pause the next due instant may lie in the past; the maximum keeps the
        // clock from running backwards.
        now_ = std::max(now_, std::chrono::duration_cast<Duration>(*next));
        drain();
    }
    if (accepting()) {
        now_ = std::max(now_, end);
    }
}

void Runtime::flush() {
    requireOutsideHandlers("flush");
    takeIn();
    runRound();
}

void Runtime::runUntilIdle() {
    requireOutsideHandlers("runUntilIdle");
    drain();
}

void Runtime::click(ControlId button) {
    postClick(button);
}

// Goes through the buttons in row order and presses the first that matches, so a letter shared by
// two buttons reaches the earlier row. A key of 0 means none and is tested for before the letters
// are compared.
void Runtime::pressAccessKey(char32_t letter) {
    if (!accepting()) {
        return;
    }
    for (std::size_t i = 0; i < layout_->controls.size(); ++i) {
        const ControlRow& row = layout_->controls[i];
        if (row.kind != ControlKind::Button) {
            continue;
        }
        const char32_t marked = accessKeyOf(heldText(ControlId{i}));
        // Where char is signed, going through unsigned char keeps a value above 0x7F small: 0xE9
        // stays 0xE9 instead of widening to 0xFFFFFFE9.
        const char32_t fixed = static_cast<unsigned char>(row.fixedAccessKey);
        if ((marked != 0 && sameLetter(marked, letter)) ||
            (fixed != 0 && sameLetter(fixed, letter))) {
            postClick(ControlId{i});
            return;
        }
    }
}

void Runtime::type(ControlId textBox, std::string_view text) {
    postEdit(textBox, text);
}

void Runtime::closeWindow() {
    if (!accepting()) {
        return;
    }
    // With a handler on the stack the close is only noted, and takeIn carries it out at the next
    // pump or round; with none running it happens at once.
    if (frames().empty()) {
        closeNow();
        return;
    }
    closeHeld_ = true;
}

void Runtime::takeIn() {
    if (closeHeld_) {
        // Cleared before closeNow, so that one held close is carried out once, however control
        // leaves that call.
        closeHeld_ = false;
        closeNow();
    }
}

void Runtime::closeNow() {
    record(TraceEntry::Kind::Close, running(), depth(), 0);
    windowGone();
}

void Runtime::setSameInstantOrder(const std::vector<TimerId>& order) {
    if (!started()) {
        throw std::logic_error("the same-instant order names timers of a started form");
    }
    EventLoop::setSameInstantOrder(order);
}

void Runtime::atPump(const PumpPoint& where, Event what) {
    if (where.dispatch < 1 || where.pump < 1) {
        throw std::invalid_argument("dispatches and pumps are counted from 1");
    }
    if (layout_ != nullptr) {
        checkHandler(where.handler);
        checkEvent(what);
    }
    // This count must match the unmet tick injections: releaseInjections lowers it as each is met,
    // and holdsTick skips its search while it is zero.
    if (what.kind == Event::Kind::Tick) {
        ++pendingTickInjections_;
    }
    injections_.push_back({where, std::move(what), false});
}

std::size_t Runtime::unmetInjections() const {
    return static_cast<std::size_t>(std::count_if(injections_.begin(), injections_.end(),
                                                  [](const Injection& i) { return !i.met; }));
}

void Runtime::scriptRandom(const std::vector<float>& values) {
    for (const float value : values) {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(value >= 0.0f && value < 1.0f)) {
            throw std::invalid_argument("a scripted random value lies in [0, 1)");
        }
    }
    // Appended, so values from an earlier script that are still unread are drawn first.
    script_.insert(script_.end(), values.begin(), values.end());
}

Paint Runtime::backColour(ControlId control) const {
    return backs_.at(control.index);
}

const std::string& Runtime::inputProblem(ControlId textBox) const {
    return inputProblems_.at(textBox.index);
}

const std::string& Runtime::description(ControlId control) const {
    return descriptions_.at(control.index);
}

std::optional<Duration> Runtime::nextTickDue(TimerId timer) const {
    const std::optional<Instant> due = EventLoop::nextTickDue(timer);
    if (!due) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<Duration>(*due);
}

void Runtime::reseedRandom() {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now_);
    // The seed is the virtual time in nanoseconds: at 1500 ms it is 1500000000. Scripted values
    // still unread stay in front of the new sequence.
    random_.reseed(static_cast<std::uint64_t>(nanoseconds.count()));
}

float Runtime::nextRandom() {
    // Scripted and seeded draws both count.
    ++randomDraws_;
    if (scriptNext_ < script_.size()) {
        const float value = script_[scriptNext_++];
        // A script read to its end is emptied and its index reset, so the next one starts at index
        // 0 and used values do not pile up.
        if (scriptNext_ == script_.size()) {
            script_.clear();
            scriptNext_ = 0;
        }
        return value;
    }
    return random_.next();
}

void Runtime::sleep(std::chrono::milliseconds duration) {
    // Recorded before the clock moves, so the entry carries the instant the pause began and its
    // length separately.
    record(TraceEntry::Kind::Pause, running(), depth(), 0, duration);
    now_ += duration;
}

void Runtime::showBackColour(ControlId control, BgrColour colour) {
    backs_.at(control.index) = Paint::fixed(colour);
}

void Runtime::showInputProblem(ControlId textBox, std::string_view reason) {
    inputProblems_.at(textBox.index).assign(reason);
}

void Runtime::showDescription(ControlId control, std::string_view description) {
    descriptions_.at(control.index).assign(description);
}

void Runtime::entered(const Frame& frame, int depth) {
    record(TraceEntry::Kind::Enter, frame.handler, depth, frame.dispatch);
}

void Runtime::left(const Frame& frame, int depth, bool unwound) {
    record(unwound ? TraceEntry::Kind::Unwound : TraceEntry::Kind::Exit, frame.handler, depth,
           frame.dispatch);
}

void Runtime::skipped(TimerId timer, int depth) {
    record(TraceEntry::Kind::Skipped, Handler::tick(timer), depth, 0);
}

void Runtime::pumping(const Frame* running, int depth, bool atBound) {
    const TraceEntry::Kind kind = atBound ? TraceEntry::Kind::BoundPump : TraceEntry::Kind::Pump;
    if (running == nullptr) {
        record(kind, Handler::load(), 0, 0);
        return;
    }
    // The pump is recorded before its injections are released, so the trace shows it ahead of
    // anything they add. A pump at the bound releases its injections like any other.
    record(kind, running->handler, depth, running->pumps);
    // Most runs inject nothing: a pump then costs no call for it.
    if (!injections_.empty()) {
        releaseInjections(*running);
    }
}

void Runtime::ending(int depth) {
    record(TraceEntry::Kind::End, running(), depth, 0);
}

// Holds a timer's tick back while an unmet injection of it names a dispatch now on the stack. A
// tick injected at pump 3 of a handler's dispatch 2 is held from the moment that dispatch is
// entered, through pumps 1 and 2. If the dispatch ends without reaching pump 3, its frame is gone
// and the hold ends with it, though the injection stays unmet.
bool Runtime::holdsTick(TimerId timer) const {
    if (pendingTickInjections_ == 0) {
        return false;
    }
    for (const Injection& injection : injections_) {
        if (injection.met || injection.what.kind != Event::Kind::Tick ||
            injection.what.index != timer.index) {
            continue;
        }
        for (const Frame& frame : frames()) {
            if (frame.handler == injection.where.handler &&
                frame.dispatch == injection.where.dispatch) {
                return true;
            }
        }
    }
    return false;
}

void Runtime::requireOutsideHandlers(const char* call) const {
    if (!frames().empty()) {
        throw std::logic_error(std::string(call) +
                               " drives the event loop: the test calls it, not a handler");
    }
}

void Runtime::checkHandler(Handler handler) const {
    // The range test comes first, so an index past the last row is refused as unknown and never
    // used to read a row.
    const auto controlIs = [this](std::size_t index, auto&& test) {
        return index < layout_->controls.size() && test(layout_->controls[index]);
    };
    bool known = false;
    switch (handler.kind) {
        case Handler::Kind::Load:
            known = true;
            break;
        case Handler::Kind::Click:
            known = controlIs(handler.index, [](const ControlRow& row) {
                return row.kind == ControlKind::Button;
            });
            break;
        case Handler::Kind::Changed:
            known =
                controlIs(handler.index, [](const ControlRow& row) { return row.raisesChange; });
            break;
        case Handler::Kind::Tick:
            known = handler.index < layout_->timers.size();
            break;
    }
    if (!known) {
        throw std::invalid_argument("the form has no such handler");
    }
}

void Runtime::checkEvent(const Event& event) const {
    const auto controlKindIs = [this](std::size_t index, ControlKind kind) {
        return index < layout_->controls.size() && layout_->controls[index].kind == kind;
    };
    bool valid = false;
    switch (event.kind) {
        case Event::Kind::Click:
            valid = controlKindIs(event.index, ControlKind::Button);
            break;
        case Event::Kind::Edit:
            valid = controlKindIs(event.index, ControlKind::TextBox);
            break;
        case Event::Kind::Close:
            valid = true;
            break;
        case Event::Kind::Tick:
            valid = event.index < layout_->timers.size();
            break;
    }
    if (!valid) {
        throw std::invalid_argument(
            "a click goes to a button, an edit to a text box, a tick to a timer");
    }
}

void Runtime::drain() {
    // A handler that pauses longer than its own timer's period keeps the loop busy for ever, as
    // it would on any platform; a test hears of it instead of hanging.
    constexpr int roundsBeforeRunaway = 10000;
    for (int rounds = 0;; ++rounds) {
        // Taken in before the look for work, so a close made by the last handler is carried out
        // even when nothing else waits.
        takeIn();
        if (!workWaiting()) {
            break;
        }
        // The count starts afresh with each call, so advance allows this many rounds at every
        // instant it stops at, not over its whole duration.
        if (rounds == roundsBeforeRunaway) {
            throw std::runtime_error("the handlers keep the event loop busy: nothing falls idle");
        }
        runRound();
    }
}

void Runtime::releaseInjections(const Frame& frame) {
    for (Injection& injection : injections_) {
        if (injection.met || !(injection.where.handler == frame.handler) ||
            injection.where.dispatch != frame.dispatch || injection.where.pump != frame.pumps) {
            continue;
        }
        // From here on holdsTick passes over this injection, and a later pump cannot release it
        // again.
        injection.met = true;
        switch (injection.what.kind) {
            case Event::Kind::Click:
                postClick(ControlId{injection.what.index});
                break;
            case Event::Kind::Edit:
                postEdit(ControlId{injection.what.index}, injection.what.text);
                break;
            case Event::Kind::Close:
                // A frame is running here, so this only sets closeHeld_; the loop's next take-in
                // ends the program.
                closeWindow();
                break;
            case Event::Kind::Tick:
                --pendingTickInjections_;
                // A tick that cannot be made due is traced as skipped, one level below the running
                // handler, where its dispatch would have stood.
                if (!makeTickDue(TimerId{injection.what.index})) {
                    record(TraceEntry::Kind::Skipped, Handler::tick(TimerId{injection.what.index}),
                           depth() + 1, 0);
                }
                break;
        }
    }
}

}  // namespace forms::sim
