#include "forms/sim/runtime.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace forms::sim {

namespace {

// The letter a caption marks with '&' ("&Buy" gives 'B'); "&&" stands for a plain '&'.
std::optional<char> accessKeyOf(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return std::nullopt;
}

// How many presses of one button may wait at once before the next one merges into them.
constexpr std::size_t clicksWaitingAtMost = 2;
constexpr std::size_t repeatsWaitingAtMost = 1;
constexpr std::size_t singlesWaitingAtMost = std::numeric_limits<std::size_t>::max();

bool sameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// The text as a text box that takes at most maxLength characters keeps it; 0 takes any length.
std::string_view cutToLength(std::string_view text, int maxLength) {
    if (maxLength <= 0) {
        return text;
    }
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsACharacter = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (startsACharacter && characters++ == maxLength) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace

void Runtime::start(Form& form) {
    if (form_ != nullptr) {
        throw std::logic_error("the runtime has already started a form");
    }
    const Layout& layout = form.layout();
    for (const TimerRow& row : layout.timers) {
        if (row.intervalMs <= 0) {
            throw std::invalid_argument("timer " + std::string(row.name) +
                                        " needs a positive interval");
        }
    }
    layout_ = &layout;
    for (const Injection& injection : injections_) {
        checkHandler(injection.where.handler);
        checkEvent(injection.what);
    }

    controls_.reserve(layout.controls.size());
    for (const ControlRow& row : layout.controls) {
        controls_.push_back({std::string(row.text), row.back, {}});
    }
    timers_.reserve(layout.timers.size());
    for (const TimerRow& row : layout.timers) {
        Timer timer{Duration{row.intervalMs}};
        timer.enabled = row.enabledAtCreation;
        timer.due = now_ + timer.interval;
        timer.rank = timers_.size();
        timers_.push_back(timer);
    }
    refreshSoonestDue();
    dispatchCounts_.assign(1 + 2 * controls_.size() + timers_.size(), 0);
    // Room for a whole sixty-second game, so that recording does not reallocate as it runs.
    frames_.reserve(16);
    if (traceRecorded_) {
        trace_.reserve(4096);
    }
    trace_.setLayout(layout);

    form_ = &form;
    dispatch(Handler::load());
    shown_ = !ended_;
}

void Runtime::advance(Duration duration) {
    requireOutsideHandlers("advance");
    if (!accepting()) {
        return;
    }
    const Duration end = now_ + std::max(duration, Duration{0});
    drain();
    while (accepting()) {
        const std::optional<Duration> next = earliestDue();
        if (!next || *next > end) {
            break;
        }
        now_ = std::max(now_, *next);
        drain();
    }
    if (accepting()) {
        now_ = std::max(now_, end);
    }
}

void Runtime::flush() {
    requireOutsideHandlers("flush");
    if (accepting()) {
        runRound();
    }
}

void Runtime::runUntilIdle() {
    requireOutsideHandlers("runUntilIdle");
    drain();
}

void Runtime::click(ControlId button) {
    if (!accepting()) {
        return;
    }
    postPress(button, clicksWaitingAtMost);
}

void Runtime::pressAccessKey(char letter, KeyPress press) {
    if (!accepting()) {
        return;
    }
    for (std::size_t i = 0; i < layout_->controls.size(); ++i) {
        const ControlRow& row = layout_->controls[i];
        const std::optional<char> key = accessKeyOf(row.text);
        if (row.kind == ControlKind::Button && key && sameLetter(*key, letter)) {
            postPress(ControlId{i},
                      press == KeyPress::AutoRepeat ? repeatsWaitingAtMost : singlesWaitingAtMost);
            return;
        }
    }
}

void Runtime::type(ControlId textBox, std::string_view text) {
    if (!accepting()) {
        return;
    }
    post(Event::edit(textBox, text));
}

void Runtime::closeWindow() {
    if (!accepting()) {
        return;
    }
    post(Event::close());
}

void Runtime::setSameInstantOrder(const std::vector<TimerId>& order) {
    if (form_ == nullptr) {
        throw std::logic_error("the same-instant order names timers of a started form");
    }
    std::vector<bool> listed(timers_.size(), false);
    std::size_t rank = 0;
    for (const TimerId timer : order) {
        if (timer.index >= timers_.size() || listed[timer.index]) {
            throw std::invalid_argument("the same-instant order lists each timer at most once");
        }
        listed[timer.index] = true;
        timers_[timer.index].rank = rank++;
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (!listed[i]) {
            timers_[i].rank = rank++;
        }
    }
}

void Runtime::atPump(const PumpPoint& where, Event what) {
    if (where.dispatch < 1 || where.pump < 1) {
        throw std::invalid_argument("dispatches and pumps are counted from 1");
    }
    if (layout_ != nullptr) {
        checkHandler(where.handler);
        checkEvent(what);
    }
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
        if (!(value >= 0.0f && value < 1.0f)) {
            throw std::invalid_argument("a scripted random value lies in [0, 1)");
        }
    }
    script_.insert(script_.end(), values.begin(), values.end());
}

Paint Runtime::backColour(ControlId control) const {
    return controls_.at(control.index).back;
}

const std::string& Runtime::inputProblem(ControlId textBox) const {
    return controls_.at(textBox.index).inputProblem;
}

bool Runtime::timerEnabled(TimerId timer) const {
    return timers_.at(timer.index).enabled;
}

std::optional<Duration> Runtime::nextTickDue(TimerId timer) const {
    const Timer& state = timers_.at(timer.index);
    if (!state.enabled) {
        return std::nullopt;
    }
    return state.due;
}

void Runtime::setText(ControlId control, std::string_view text) {
    Control& state = controls_.at(control.index);
    if (state.text == text) {
        return;
    }
    state.text.assign(text);
    if (layout_->controls[control.index].raisesChange) {
        dispatch(Handler::changed(control));
    }
}

std::string Runtime::text(ControlId control) const {
    return controls_.at(control.index).text;
}

void Runtime::setBackColour(ControlId control, BgrColour colour) {
    controls_.at(control.index).back = Paint::fixed(colour);
}

void Runtime::setInputProblem(ControlId textBox, std::string_view reason) {
    controls_.at(textBox.index).inputProblem.assign(reason);
}

void Runtime::setTimerEnabled(TimerId timer, bool enabled) {
    Timer& state = timers_.at(timer.index);
    if (state.enabled == enabled) {
        return;
    }
    state.enabled = enabled;
    if (enabled) {
        state.due = now_ + state.interval;
    }
    refreshSoonestDue();
}

void Runtime::pump() {
    if (ended_) {
        throw ProgramEnded{};
    }
    const bool atBound = pumpsDispatching_ >= pumpNestingLimit;
    const TraceEntry::Kind kind = atBound ? TraceEntry::Kind::BoundPump : TraceEntry::Kind::Pump;
    if (frames_.empty()) {
        record(kind, running(), 0, 0);
    } else {
        Frame& running = frames_.back();
        ++running.pumps;
        const Frame frame = running;
        record(kind, frame.handler, depth(), frame.pumps);
        releaseInjections(frame);
    }
    if (shown_ && !atBound) {
        dispatchWaiting();
    }
    if (ended_) {
        throw ProgramEnded{};
    }
}

void Runtime::dispatchWaiting() {
    struct Nesting {
        explicit Nesting(int& pumps) : pumps_(pumps) { ++pumps_; }
        ~Nesting() { --pumps_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        int& pumps_;
    };
    const Nesting nesting(pumpsDispatching_);
    deepestPumpNesting_ = std::max(deepestPumpNesting_, pumpsDispatching_);
    runRound();
}

void Runtime::pause(std::chrono::milliseconds duration) {
    if (ended_) {
        return;
    }
    const Duration length = std::max(duration, Duration{0});
    record(TraceEntry::Kind::Pause, running(), depth(), 0, length);
    now_ += length;
}

void Runtime::end() {
    record(TraceEntry::Kind::End, running(), depth(), 0);
    ended_ = true;
    throw ProgramEnded{};
}

void Runtime::reseedRandom() {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now_);
    random_.reseed(static_cast<std::uint64_t>(nanoseconds.count()));
}

float Runtime::nextRandom() {
    ++randomDraws_;
    if (scriptNext_ < script_.size()) {
        const float value = script_[scriptNext_++];
        if (scriptNext_ == script_.size()) {
            script_.clear();
            scriptNext_ = 0;
        }
        return value;
    }
    return random_.next();
}

void Runtime::requireOutsideHandlers(const char* call) const {
    if (!frames_.empty()) {
        throw std::logic_error(std::string(call) +
                               " drives the event loop: the test calls it, not a handler");
    }
}

void Runtime::checkHandler(Handler handler) const {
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

void Runtime::post(Event event) {
    checkEvent(event);
    posted_.push_back({std::move(event), nextSequence_++});
}

void Runtime::postPress(ControlId button, std::size_t mostWaiting) {
    const auto waiting = std::count_if(posted_.begin(), posted_.end(), [button](const Posted& p) {
        return p.event.kind == Event::Kind::Click && p.event.index == button.index;
    });
    if (static_cast<std::size_t>(waiting) >= mostWaiting) {
        ++mergedPresses_;
        return;
    }
    post(Event::click(button));
}

void Runtime::drain() {
    // A handler that pauses longer than its own timer's period keeps the loop busy for ever, as
    // it would under Qt; a test hears of it instead of hanging.
    constexpr int roundsBeforeRunaway = 10000;
    for (int rounds = 0; accepting() && waiting(); ++rounds) {
        if (rounds == roundsBeforeRunaway) {
            throw std::runtime_error("the handlers keep the event loop busy: nothing falls idle");
        }
        runRound();
    }
}

bool Runtime::waiting() const {
    return !posted_.empty() || soonestDue_ <= now_;
}

std::optional<Duration> Runtime::earliestDue() const {
    if (soonestDue_ == noTimerDue) {
        return std::nullopt;
    }
    return soonestDue_;
}

void Runtime::refreshSoonestDue() {
    soonestDue_ = noTimerDue;
    for (const Timer& timer : timers_) {
        if (timer.enabled && timer.due < soonestDue_) {
            soonestDue_ = timer.due;
        }
    }
}

void Runtime::runRound() {
    const Duration roundStart = now_;
    const std::uint64_t round = ++roundSerial_;
    const std::uint64_t postedBefore = nextSequence_;
    while (!ended_) {
        Timer* timer = nextDueTick(roundStart, round);
        if (timer == nullptr) {
            break;
        }
        timer->takenInRound = round;
        timer->due += timer->interval;
        if (timer->due < roundStart) {
            timer->due = roundStart + timer->interval;
        }
        refreshSoonestDue();
        const Handler tick =
            Handler::tick(TimerId{static_cast<std::size_t>(timer - timers_.data())});
        if (timer->running > 0) {
            record(TraceEntry::Kind::Skipped, tick, depth() + 1, 0);
            continue;
        }
        dispatch(tick);
    }
    while (!ended_ && !posted_.empty() && posted_.front().sequence < postedBefore) {
        const Event event = std::move(posted_.front().event);
        posted_.pop_front();
        deliver(event);
    }
}

Runtime::Timer* Runtime::nextDueTick(Duration roundStart, std::uint64_t round) {
    // Most rounds, those of the pumps above all, find no timer due at all.
    if (soonestDue_ > roundStart) {
        return nullptr;
    }
    Timer* next = nullptr;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& timer = timers_[i];
        // Not due yet is by far the most common reason to pass a timer by, so it is asked first.
        if (timer.due > roundStart || !timer.enabled || timer.takenInRound == round || held(i)) {
            continue;
        }
        if (next == nullptr || timer.due < next->due ||
            (timer.due == next->due && timer.rank < next->rank)) {
            next = &timer;
        }
    }
    return next;
}

bool Runtime::held(std::size_t timer) const {
    if (pendingTickInjections_ == 0) {
        return false;
    }
    for (const Injection& injection : injections_) {
        if (injection.met || injection.what.kind != Event::Kind::Tick ||
            injection.what.index != timer) {
            continue;
        }
        for (const Frame& frame : frames_) {
            if (frame.handler == injection.where.handler &&
                frame.dispatch == injection.where.dispatch) {
                return true;
            }
        }
    }
    return false;
}

// Posted events are the player's: clicks, edits and closes. Ticks reach a round through their
// timers.
void Runtime::deliver(const Event& event) {
    if (event.kind == Event::Kind::Click) {
        dispatch(Handler::click(ControlId{event.index}));
    } else if (event.kind == Event::Kind::Edit) {
        Control& state = controls_[event.index];
        const std::string_view text =
            cutToLength(event.text, layout_->controls[event.index].maxLength);
        if (state.text == text) {
            return;
        }
        state.text = text;
        if (layout_->controls[event.index].raisesChange) {
            dispatch(Handler::changed(ControlId{event.index}));
        }
    } else {
        record(TraceEntry::Kind::Close, running(), depth(), 0);
        ended_ = true;
    }
}

void Runtime::dispatch(Handler handler) {
    if (ended_) {
        return;
    }
    const int number = ++dispatchCounts_[slotOf(handler)];
    frames_.push_back({handler, number, 0});
    const int level = depth();
    Timer* timer = handler.kind == Handler::Kind::Tick ? &timers_[handler.index] : nullptr;
    if (timer != nullptr) {
        ++timer->running;
    }
    record(TraceEntry::Kind::Enter, handler, level, number);

    bool unwound = false;
    try {
        callForm(handler);
    } catch (const ProgramEnded&) {
        ended_ = true;
        unwound = true;
    } catch (...) {
        if (timer != nullptr) {
            --timer->running;
        }
        frames_.pop_back();
        throw;
    }
    if (timer != nullptr) {
        --timer->running;
    }
    frames_.pop_back();
    record(unwound ? TraceEntry::Kind::Unwound : TraceEntry::Kind::Exit, handler, level, number);
    // Inside a pump or a write, the end goes on unwinding the handler that called it.
    if (unwound && !frames_.empty()) {
        throw ProgramEnded{};
    }
}

void Runtime::callForm(Handler handler) {
    switch (handler.kind) {
        case Handler::Kind::Load:
            form_->load();
            break;
        case Handler::Kind::Click:
            form_->click(ControlId{handler.index});
            break;
        case Handler::Kind::Tick:
            form_->tick(TimerId{handler.index});
            break;
        case Handler::Kind::Changed:
            form_->changed(ControlId{handler.index});
            break;
    }
}

void Runtime::releaseInjections(const Frame& frame) {
    if (injections_.empty()) {
        return;
    }
    for (Injection& injection : injections_) {
        if (injection.met || !(injection.where.handler == frame.handler) ||
            injection.where.dispatch != frame.dispatch || injection.where.pump != frame.pumps) {
            continue;
        }
        injection.met = true;
        if (injection.what.kind != Event::Kind::Tick) {
            post(injection.what);
            continue;
        }
        --pendingTickInjections_;
        Timer& timer = timers_[injection.what.index];
        if (timer.enabled) {
            timer.due = now_;
            refreshSoonestDue();
        } else {
            record(TraceEntry::Kind::Skipped, Handler::tick(TimerId{injection.what.index}),
                   depth() + 1, 0);
        }
    }
}

std::size_t Runtime::slotOf(Handler handler) const {
    const std::size_t controls = controls_.size();
    switch (handler.kind) {
        case Handler::Kind::Load:
            return 0;
        case Handler::Kind::Click:
            return 1 + handler.index;
        case Handler::Kind::Changed:
            return 1 + controls + handler.index;
        case Handler::Kind::Tick:
            return 1 + 2 * controls + handler.index;
    }
    return 0;
}

}  // namespace forms::sim
