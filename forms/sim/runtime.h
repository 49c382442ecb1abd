#pragma once

// The forms runtime on a virtual clock, for behaviour tests: the form's handlers run against it as
// against the Qt backend, while the test holds the clock, the player and the random source.
//
// Guarantees:
// - The clock is virtual: it moves only in advance() and in a handler's pause. The same script
//   gives the same trace, always.
// - start() builds every control from its row (text, back colour) and starts the timers the layout
//   marks enabled, at time 0; then it runs load() and shows the window. A pump inside load()
//   dispatches nothing; a write inside it still runs the change handler (part of the write).
// - Ticks wait in order of due time; ticks due at one instant in the same-instant order (default:
//   the order of the timer rows).
// - A dispatched tick moves its timer on one interval, or to one interval after the dispatch began
//   if that instant has passed: a timer that missed several periods gets one tick (Qt's rule).
// - Disabling drops a waiting tick. Enabling a disabled timer starts a period from now; enabling an
//   enabled one changes nothing.
// - A pump, like each round of the event loop, dispatches what was waiting when it began: the ticks
//   due, then the player's events (clicks, edits, closes) in posting order, each handler run to its
//   end. What is posted or falls due meanwhile waits for the next pump or round. The Qt backend
//   keeps the same rounds with a queue of its own (forms/qt/application.h).
// - Nesting is bounded: a pump made while pumpNestingLimit pumps are dispatching further out
//   dispatches nothing (traced as a pump at the bound); what waits stays waiting, in order, for a
//   shallower pump or the next round. No event is dropped for it.
// - A held key or a click stream builds no backlog: an auto-repeated press of an access key that
//   arrives while a press of its button still waits is merged into the waiting one, and so is a
//   click that arrives while two clicks of its button still wait. A mouse has no repeat flag, but
//   a player's fastest deliberate clicks, a double click, are two. A single press of an access
//   key is always posted.
// - A tick never runs nested inside its own timer's dispatch: met at a pump there, it is skipped
//   (and traced) and its timer moves on, as in Qt's activateTimers.
// - A pause moves the clock and dispatches nothing.
// - A write that changes the text of a control whose row raises change runs changed() inside the
//   write; writing the text it holds runs nothing. A player's edit is an event whose handler, on a
//   real change of such a control, is changed(). An edit of a text box whose row gives a longest
//   text is cut to it, as the player's paste is.
// - end(), or a close by the player, ends the program. ProgramEnded unwinds every running handler,
//   including the one whose pump dispatched the close. Nothing runs afterwards (no handler, no pump
//   dispatch, no change handler); pump() and end() throw again, driving calls do nothing and the
//   clock stops.
// - atPump() puts an event at the k-th pump of the n-th dispatch of a handler. Pumps count toward
//   the innermost handler the runtime called, also when made in a handler that one called
//   directly. A click, edit or close waits there after the events already posted; a tick makes its
//   timer fall due there, not earlier in that dispatch, and its period counts from then (a disabled
//   timer gets none).
// - nextRandom() gives the scripted values, then the seeded sequence, which a script does not
//   advance. reseedRandom() seeds from the virtual clock: one instant, one sequence.
// - Driving calls (advance, flush, runUntilIdle) are the test's, never a handler's; advance and
//   runUntilIdle throw std::runtime_error if the loop never falls idle (a handler that pauses
//   longer than its own timer's period). Posting calls (click, pressAccessKey, type,
//   closeWindow) may also come from a handler, as a player acting meanwhile. Before start() and
//   after the end they do nothing.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "forms/random_source.h"
#include "forms/runtime.h"
#include "forms/sim/event.h"
#include "forms/sim/handler.h"
#include "forms/sim/trace.h"

namespace forms::sim {

using Duration = std::chrono::milliseconds;

// Where an injected event is dispatched: at the pump-th pump of the dispatch-th dispatch of
// handler, both counted from 1.
struct PumpPoint {
    Handler handler;
    int dispatch = 1;
    int pump = 1;
};

class Runtime final : public forms::Runtime {
public:
    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Builds the window from form.layout(), runs load() and shows the window, at time 0. The form
    // and its layout must outlive the runtime. Throws std::invalid_argument for a timer interval
    // that is not positive or an injection that names no such handler.
    void start(Form& form);

    // Runs the event loop until duration has passed: every tick that falls due, in order of due
    // time, and every posted event. A handler's pause may carry the clock past the end.
    void advance(Duration duration);
    // One round of the event loop at the current instant.
    void flush();
    // Rounds of the event loop until nothing is waiting at the current instant.
    void runUntilIdle();

    // A press of an access key that the player makes, or one the keyboard repeats while the key
    // is held down.
    enum class KeyPress { Single, AutoRepeat };

    // The player's events; each waits for the next pump or round.
    void click(ControlId button);
    // Alt with a letter: clicks the button whose caption marks that letter with '&', if any.
    void pressAccessKey(char letter, KeyPress press = KeyPress::Single);
    void type(ControlId textBox, std::string_view text);
    void closeWindow();

    // Ticks due at one instant wait in this order; timers not listed follow in row order.
    void setSameInstantOrder(const std::vector<TimerId>& order);

    // Dispatches what at the pump where names; may come before start() to reach load().
    void atPump(const PumpPoint& where, Event what);
    // Injections whose pump has not come (yet): a test can check that each one met its pump.
    std::size_t unmetInjections() const;

    // The next draws return these values, each in [0, 1), before the seeded sequence goes on.
    void scriptRandom(const std::vector<float>& values);

    Duration now() const { return now_; }
    bool shown() const { return shown_; }
    bool ended() const { return ended_; }
    Paint backColour(ControlId control) const;
    const std::string& inputProblem(ControlId textBox) const;
    bool timerEnabled(TimerId timer) const;
    // When the timer's next tick falls due; empty while it is disabled.
    std::optional<Duration> nextTickDue(TimerId timer) const;
    std::size_t randomDraws() const { return randomDraws_; }
    // Presses merged into a waiting press of the same button (see the contract).
    std::size_t mergedPresses() const { return mergedPresses_; }
    // The most pumps that were dispatching at one time so far; never above pumpNestingLimit.
    int deepestPumpNesting() const { return deepestPumpNesting_; }
    const Trace& trace() const { return trace_; }
    Trace& trace() { return trace_; }
    // The trace is recorded from the start. A speed run that never reads it may turn recording
    // off (best before start(), which then reserves no room for it); what was recorded stays.
    void setTraceRecorded(bool recorded) { traceRecorded_ = recorded; }

    void setText(ControlId control, std::string_view text) override;
    std::string text(ControlId control) const override;
    void setBackColour(ControlId control, BgrColour colour) override;
    void setInputProblem(ControlId textBox, std::string_view reason) override;
    void setTimerEnabled(TimerId timer, bool enabled) override;
    void pump() override;
    void pause(std::chrono::milliseconds duration) override;
    [[noreturn]] void end() override;
    void reseedRandom() override;
    float nextRandom() override;

private:
    struct Control {
        std::string text;
        Paint back;
        std::string inputProblem;
    };
    struct Timer {
        Duration interval;
        Duration due{0};
        bool enabled = false;
        int running = 0;  // dispatches of this timer's tick on the stack
        std::size_t rank = 0;
        std::uint64_t takenInRound = 0;
    };
    struct Frame {
        Handler handler;
        int dispatch;
        int pumps;
    };
    struct Posted {
        Event event;
        std::uint64_t sequence;
    };
    struct Injection {
        PumpPoint where;
        Event what;
        bool met;
    };

    bool accepting() const { return form_ != nullptr && !ended_; }
    void requireOutsideHandlers(const char* call) const;
    void checkHandler(Handler handler) const;
    void checkEvent(const Event& event) const;
    void post(Event event);
    void postPress(ControlId button, std::size_t mostWaiting);
    void dispatchWaiting();

    void drain();
    bool waiting() const;
    std::optional<Duration> earliestDue() const;
    void refreshSoonestDue();
    void runRound();
    Timer* nextDueTick(Duration roundStart, std::uint64_t round);
    bool held(std::size_t timer) const;
    void deliver(const Event& event);
    void dispatch(Handler handler);
    void callForm(Handler handler);
    void releaseInjections(const Frame& frame);
    std::size_t slotOf(Handler handler) const;
    int depth() const { return static_cast<int>(frames_.size()); }
    Handler running() const { return frames_.empty() ? Handler::load() : frames_.back().handler; }
    // Inline, so that a speed run with the trace off pays one test a step.
    void record(TraceEntry::Kind kind, Handler handler, int depth, int number,
                Duration length = Duration{0}) {
        if (traceRecorded_) {
            trace_.add({kind, handler, depth, number, now_, length});
        }
    }

    Form* form_ = nullptr;
    const Layout* layout_ = nullptr;
    std::vector<Control> controls_;
    std::vector<Timer> timers_;
    std::vector<int> dispatchCounts_;
    std::vector<Frame> frames_;
    std::deque<Posted> posted_;
    std::vector<Injection> injections_;
    std::size_t pendingTickInjections_ = 0;
    std::vector<float> script_;
    std::size_t scriptNext_ = 0;
    RandomSource random_;
    std::size_t randomDraws_ = 0;
    std::size_t mergedPresses_ = 0;
    int pumpsDispatching_ = 0;
    int deepestPumpNesting_ = 0;
    Trace trace_;
    Duration now_{0};
    // The earliest due instant of an enabled timer, kept up to date by every change of a timer;
    // the clock never reaches the value that stands for none.
    static constexpr Duration noTimerDue = Duration::max();
    Duration soonestDue_ = noTimerDue;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t roundSerial_ = 0;
    bool shown_ = false;
    bool ended_ = false;
    bool traceRecorded_ = true;
};

}  // namespace forms::sim
