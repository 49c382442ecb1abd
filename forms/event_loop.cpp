/*
 * Drives a form's handlers from its timers and a queue of posted events. begin resets the state
 * and dispatches load, and must come first; runRound then says due announcements, serves due ticks
 * and delivers the events queued before the round. A handler that pumps runs a nested round over
 * the same queue and timers, so both are moved on before a handler is called. The end travels as
 * ProgramEnded through each nested dispatch to the outermost, which swallows it.
 */
#include "forms/event_loop.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace forms {

namespace {

// How many presses of one button may wait at once; the next one merges into them.
constexpr std::size_t pressesWaitingAtMost = 2;

// The text as a text box that takes at most maxLength characters keeps it; 0 takes any length.
std::string_view cutToLength(std::string_view text, int maxLength) {
    if (maxLength <= 0) {
        return text;
    }
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so the other bytes are counted as
        // characters. With a limit of 2, "aéb" is the bytes a, C3, A9, b: the count is already 2
        // at b, and the cut keeps the first three bytes.
        const bool startsACharacter = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (startsACharacter && characters++ == maxLength) {
            return text.substr(0, i);
        }
    }
    return text;
}

// The C clock rather than std::chrono::system_clock, whose failure path (a system_error and the
// text of its code) would bring printf into the page's module.
std::uint64_t systemClockNanoseconds() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000U +
           static_cast<std::uint64_t>(now.tv_nsec);
}

// Holds a flag at a value for a scope, and gives it back what it held.
class ScopedFlag {
public:
    ScopedFlag(bool& flag, bool value) : flag_(flag), was_(std::exchange(flag, value)) {}
    ~ScopedFlag() { flag_ = was_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

void EventLoop::begin(Form& form) {
    const Layout& layout = form.layout();
    // Checked before any state changes, so a refused layout leaves the loop as it was.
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
    queue_.clear();
    announcements_.clear();
    frames_.clear();
    pumpsDispatching_ = 0;
    texts_.clear();
    for (const ControlRow& row : layout.controls) {
        texts_.emplace_back(row.text);
    }
    backs_.assign(layout.controls.size(), std::nullopt);
    clicksWaiting_.assign(layout.controls.size(), 0);
    timers_.clear();
    // One reading serves all the timers, so equal intervals fall due at the same instant and rank,
    // row order at first, decides between them.
    const Instant created = platform_.clockNow();
    for (const TimerRow& row : layout.timers) {
        Timer timer{std::chrono::milliseconds{row.intervalMs}};
        timer.enabled = row.enabledAtCreation;
        timer.due = created + timer.interval;
        timer.rank = timers_.size();
        timers_.push_back(timer);
    }
    refreshSoonestDue();
    dispatchCounts_.assign(1 + 2 * layout.controls.size() + layout.timers.size(), 0);
    frames_.reserve(pumpNestingLimit + 8);

    dispatch(Handler::load());
    // Until here a pump within load takes input in but runs no round. A load that ended the
    // program returns normally from dispatch, and shown_ stays false.
    shown_ = !ended_;
}

void EventLoop::runRound() {
    if (!accepting()) {
        return;
    }
    // Bounds the round: if events 5 and 6 wait and the next number is 7, an event posted while
    // they run gets 7 and is left for a later or nested round.
    const std::uint64_t postedBefore = nextSequence_;
    announcements_.sayDue(platform_.clockNow(), platform_.voice());
    serveDueTicks();
    while (!ended_ && waitingSince(postedBefore)) {
        if (tickFallenDue()) {
            // A tick that fell due while the round ran goes before the next player's event.
            serveDueTicks();
            // A pump inside those ticks may have delivered the waiting events, so the front is
            // checked again before it is taken.
            if (ended_ || !waitingSince(postedBefore)) {
                break;
            }
        }
        // Taken off the queue before delivery, since a pump in the handler would otherwise run the
        // same event again. The waiting count drops too, so while one click runs two more can
        // wait.
        const Posted event = std::move(queue_.front());
        queue_.pop_front();
        if (event.kind == Posted::Kind::Click) {
            --clicksWaiting_[event.control];
        }
        deliver(event);
        platform_.returnedToLoop();
    }
}

bool EventLoop::waitingSince(std::uint64_t postedBefore) const {
    return !queue_.empty() && queue_.front().sequence < postedBefore;
}

bool EventLoop::tickFallenDue() const {
    return soonestDue_ <= platform_.clockNow();
}

bool EventLoop::serveTicksAmidTakeIn() {
    if (!accepting() || !shown_ || takeInForNoRound_ || !tickFallenDue()) {
        return false;
    }
    const ScopedFlag amid(servingAmidTakeIn_, true);
    try {
        serveDueTicks();
    } catch (const ProgramEnded&) {
        // Met in a round of a pump in these ticks: a pump whose take-in this is throws it on once
        // the platform returns, and the platform's own loop sees ended().
    }
    return true;
}

void EventLoop::postClick(ControlId button) {
    if (!accepting()) {
        return;
    }
    if (button.index >= layout_->controls.size() ||
        layout_->controls[button.index].kind != ControlKind::Button) {
        throw std::invalid_argument("a click goes to a button");
    }
    if (pressMerges(button)) {
        return;
    }
    ++clicksWaiting_[button.index];
    enqueue(Posted::Kind::Click, button.index, {});
}

// With one press waiting and one ahead, 1 + 1 reaches the limit of 2 and this press merges. A true
// answer has already counted the press, so asking again counts it twice.
bool EventLoop::pressMerges(ControlId button, std::size_t ahead) {
    if (!accepting() || button.index >= clicksWaiting_.size()) {
        return false;
    }
    if (ahead > 0 && clicksWaiting_[button.index] + ahead >= pressesWaitingAtMost) {
        ++mergedPresses_;
        return true;
    }
    if (clicksWaiting_[button.index] >= pressesWaitingAtMost) {
        ++mergedPresses_;
        return true;
    }
    return false;
}

void EventLoop::postEdit(ControlId textBox, std::string_view text) {
    if (!accepting()) {
        return;
    }
    if (textBox.index >= layout_->controls.size() ||
        layout_->controls[textBox.index].kind != ControlKind::TextBox) {
        throw std::invalid_argument("an edit goes to a text box");
    }
    enqueue(Posted::Kind::Edit, textBox.index, text);
}

void EventLoop::windowGone() {
    finish();
}

void EventLoop::enqueue(Posted::Kind kind, std::size_t control, std::string_view text) {
    queue_.push_back({kind, control, std::string(text), nextSequence_++});
    platform_.workChanged();
}

std::optional<EventLoop::Instant> EventLoop::soonestDue() const {
    const std::optional<Instant> said = announcements_.due();
    // noTimerDue stands for no enabled timer and must not leave here as a real instant; with
    // nothing to say either, the result is empty.
    if (soonestDue_ == noTimerDue) {
        return said;
    }
    return said ? std::min(*said, soonestDue_) : soonestDue_;
}

bool EventLoop::workWaiting() const {
    const Instant now = platform_.clockNow();
    const std::optional<Instant> said = announcements_.due();
    return accepting() && (!queue_.empty() || soonestDue_ <= now || (said && *said <= now));
}

void EventLoop::setSameInstantOrder(const std::vector<TimerId>& order) {
    // With three timers and the order {2}, timer 2 gets rank 0 and timers 0 and 1 get ranks 1 and
    // 2. begin puts row order back, so an order is set after it.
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

bool EventLoop::makeTickDue(TimerId timer) {
    Timer& state = timers_.at(timer.index);
    if (!state.enabled) {
        return false;
    }
    state.due = platform_.clockNow();
    refreshSoonestDue();
    return true;
}

std::optional<EventLoop::Instant> EventLoop::nextTickDue(TimerId timer) const {
    const Timer& state = timers_.at(timer.index);
    if (!state.enabled) {
        return std::nullopt;
    }
    return state.due;
}

void EventLoop::setText(ControlId control, std::string_view text) {
    std::string& held = texts_.at(control.index);
    if (!ended_ && observer_) {
        observer_->textWritten(control, text);
    }
    if (held == text) {
        return;
    }
    // Stored before the platform and the changed handler are called, so that handler reads the new
    // text. The check above stops a changed handler that writes the same text from calling itself
    // without end.
    held.assign(text);
    if (ended_) {
        return;
    }
    platform_.showText(control, held);
    if (layout_->controls[control.index].raisesChange) {
        dispatch(Handler::changed(control));
    }
}

std::string EventLoop::text(ControlId control) const {
    return texts_.at(control.index);
}

void EventLoop::setBackColour(ControlId control, BgrColour colour) {
    // A form may give a control the colour it has on every beat; only a change reaches the
    // widgets and the observer.
    std::optional<BgrColour>& held = backs_.at(control.index);
    if (ended_ || held == colour) {
        return;
    }
    held = colour;
    platform_.showBackColour(control, colour);
    if (observer_) {
        observer_->backColourChanged(control, colour);
    }
}

void EventLoop::setInputProblem(ControlId textBox, std::string_view reason) {
    if (!ended_) {
        platform_.showInputProblem(textBox, reason);
        if (observer_) {
            observer_->inputProblemChanged(textBox, reason);
        }
    }
}

void EventLoop::announce(int topic, std::string_view text) {
    if (!ended_) {
        announcements_.post(topic, text, platform_.clockNow(), platform_.voice());
        platform_.workChanged();
    }
}

void EventLoop::cancelAnnouncement(int topic) {
    if (!ended_) {
        announcements_.cancel(topic, platform_.clockNow(), platform_.voice());
    }
}

bool EventLoop::announcementPending(int topic) const {
    return announcements_.isPending(topic, platform_.clockNow());
}

void EventLoop::sayAnnouncementsNow() {
    if (!ended_) {
        announcements_.sayDue(Instant::max(), platform_.voice());
    }
}

void EventLoop::describe(ControlId control, std::string_view description) {
    if (!ended_) {
        platform_.showDescription(control, description);
    }
}

void EventLoop::setTimerEnabled(TimerId timer, bool enabled) {
    Timer& state = timers_.at(timer.index);
    // Enabling a running timer leaves its due instant alone. Switching a 50 ms timer off and on 20
    // ms into its interval makes it due 50 ms later, not 30.
    if (state.enabled == enabled) {
        return;
    }
    state.enabled = enabled;
    if (enabled) {
        state.due = platform_.clockNow() + state.interval;
    }
    refreshSoonestDue();
    if (!ended_) {
        if (observer_) {
            observer_->timerSwitched(timer);
        }
        platform_.workChanged();
    }
}

void EventLoop::takeInFromPump(bool roundFollows) {
    // Amid the platform's handing on of one piece of input, what it would take in would reach the
    // program before that piece.
    if (servingAmidTakeIn_) {
        return;
    }
    const ScopedFlag noRound(takeInForNoRound_, !roundFollows);
    platform_.takeIn();
}

void EventLoop::pump() {
    // windowGone ends the program without throwing, so a handler still running after it is unwound
    // at its next pump.
    if (ended_) {
        throw ProgramEnded{};
    }
    const bool atBound = pumpsDispatching_ >= pumpNestingLimit;
    Frame* running = frames_.empty() ? nullptr : &frames_.back();
    if (running != nullptr) {
        ++running->pumps;
    }
    tracer_.pumping(running, depth(), atBound);
    // The ticks served amid the take-in belong to the round that follows it: they nest as deep.
    struct Nesting {
        explicit Nesting(int& pumps) : pumps_(pumps) { ++pumps_; }
        ~Nesting() { --pumps_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        int& pumps_;
    };
    const bool roundFollows = shown_ && !atBound;
    // Within load or at the bound, input may still join the queue but no handler runs, which stops
    // handlers that pump from nesting further.
    if (!roundFollows) {
        takeInFromPump(false);
    } else {
        const Nesting nesting(pumpsDispatching_);
        deepestPumpNesting_ = std::max(deepestPumpNesting_, pumpsDispatching_);
        takeInFromPump(true);
        // The take-in may have closed the window; the round is then skipped and the check below
        // unwinds the caller.
        if (!ended_) {
            runRound();
        }
    }
    if (ended_) {
        throw ProgramEnded{};
    }
}

void EventLoop::pause(std::chrono::milliseconds duration) {
    if (ended_) {
        return;
    }
    platform_.sleep(std::max(duration, std::chrono::milliseconds{0}));
}

void EventLoop::end() {
    tracer_.ending(depth());
    finish();
    throw ProgramEnded{};
}

void EventLoop::reseedRandom() {
    // If the clock reads 500 twice, the seeds are 500 and then 501; a clock set back also gives a
    // seed above the last.
    lastSeed_ = std::max(systemClockNanoseconds(), lastSeed_ + 1);
    random_.reseed(lastSeed_);
}

float EventLoop::nextRandom() {
    return random_.next();
}

void EventLoop::serveDueTicks() {
    // Most calls, those of the pumps above all, find no timer due at all.
    const Instant phaseStart = platform_.clockNow();
    if (soonestDue_ > phaseStart) {
        return;
    }
    // Marks the timers this call takes, so one still due after its due instant has moved on is not
    // taken again. A pump in a tick opens a phase of its own.
    const std::uint64_t phase = ++phaseSerial_;
    while (!ended_) {
        Timer* timer = nextDueTick(phaseStart, phase);
        if (timer == nullptr) {
            break;
        }
        // Moved on before the tick runs, so a pump inside it does not find the same tick due. With
        // a 50 ms interval and a tick due at 100, a phase at 130 sets 150 and keeps the beat; a
        // phase at 270 finds 150 already past and sets 320, dropping the missed beats.
        timer->takenInPhase = phase;
        timer->due += timer->interval;
        if (timer->due < phaseStart) {
            timer->due = phaseStart + timer->interval;
        }
        refreshSoonestDue();
        const TimerId id{static_cast<std::size_t>(timer - timers_.data())};
        // This timer's handler is already on the stack and has pumped; its tick is used up rather
        // than run inside itself.
        if (timer->running > 0) {
            tracer_.skipped(id, depth() + 1);
            continue;
        }
        dispatch(Handler::tick(id));
        platform_.returnedToLoop();
    }
}

// A tick the tracer holds back stays due, so a later phase offers it again.
EventLoop::Timer* EventLoop::nextDueTick(Instant phaseStart, std::uint64_t phase) {
    Timer* next = nullptr;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& timer = timers_[i];
        // Not due yet is by far the most common reason to pass a timer by, so it is asked first.
        if (timer.due > phaseStart || !timer.enabled || timer.takenInPhase == phase ||
            tracer_.holdsTick(TimerId{i})) {
            continue;
        }
        // The earlier due instant wins, then the lower rank: of timers due at 100, 90 and 100 the
        // second is taken first.
        if (next == nullptr || timer.due < next->due ||
            (timer.due == next->due && timer.rank < next->rank)) {
            next = &timer;
        }
    }
    return next;
}

void EventLoop::deliver(const Posted& event) {
    switch (event.kind) {
        case Posted::Kind::Click:
            dispatch(Handler::click(ControlId{event.control}));
            return;
        // The player's text goes into the loop's copy, and unlike setText this tells neither the
        // platform nor the observer. An edit that leaves the cut text the same raises no change.
        case Posted::Kind::Edit: {
            const ControlRow& row = layout_->controls[event.control];
            const std::string_view text = cutToLength(event.text, row.maxLength);
            std::string& held = texts_[event.control];
            if (held == text) {
                return;
            }
            held.assign(text);
            if (row.raisesChange) {
                dispatch(Handler::changed(ControlId{event.control}));
            }
            return;
        }
    }
}

void EventLoop::dispatch(Handler handler) {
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
    tracer_.entered(frames_.back(), level);

    bool unwound = false;
    try {
        callForm(handler);
    } catch (const ProgramEnded&) {
        finish();
        unwound = true;
    } catch (...) {
        // Another exception goes on to the caller with the frame and the running count restored,
        // but without ending the program or telling the tracer.
        if (timer != nullptr) {
            --timer->running;
        }
        frames_.pop_back();
        throw;
    }
    if (timer != nullptr) {
        --timer->running;
    }
    // Copied because the pop destroys it, and popped first so that depth() within left is already
    // the caller's.
    const Frame frame = frames_.back();
    frames_.pop_back();
    tracer_.left(frame, level, unwound);
    // Inside a pump or a write, the end goes on unwinding the handler that called it.
    if (unwound && !frames_.empty()) {
        throw ProgramEnded{};
    }
}

void EventLoop::callForm(Handler handler) {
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

void EventLoop::finish() {
    if (ended_) {
        return;
    }
    // Set first, so a windowDown that calls back into windowGone finds the end already made. The
    // texts stay, and can still be read and written.
    ended_ = true;
    queue_.clear();
    announcements_.clear();
    std::fill(clicksWaiting_.begin(), clicksWaiting_.end(), 0);
    platform_.windowDown();
}

void EventLoop::refreshSoonestDue() {
    // Needed after a change to a timer's due instant or enabled flag, since tickFallenDue and
    // serveDueTicks rely on the stored value. Disabled timers keep an old due instant and are
    // passed over.
    soonestDue_ = noTimerDue;
    for (const Timer& timer : timers_) {
        if (timer.enabled && timer.due < soonestDue_) {
            soonestDue_ = timer.due;
        }
    }
}

EventLoop::Tracer& EventLoop::untraced() {
    struct Untraced final : Tracer {};
    static Untraced none;
    return none;
}

std::size_t EventLoop::slotOf(Handler handler) const {
    // The slots run load, clicks, changes, ticks, as begin sizes them. With 3 controls and 2
    // timers there are 9: changed on control 1 is 1 + 3 + 1 = 5, and tick 0 is 1 + 6 = 7.
    const std::size_t controls = texts_.size();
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

}  // namespace forms
