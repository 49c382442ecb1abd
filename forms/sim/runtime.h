#pragma once

// The forms runtime on a virtual clock, for behaviour tests: the event loop the players run
// (forms/event_loop.h), on a platform whose clock the test holds, with the player and the random
// source the test's too. The contract is forms/runtime.h's; what is this platform's own:
//
// - The clock is virtual: it moves only in advance() and in a handler's pause. The same script
//   gives the same trace, always. start() starts at time 0.
// - Ticks due at one instant follow the same-instant order (default: the order of the timer rows).
// - A pump at the bound is traced as one; a skipped tick is traced too.
// - atPump() puts an event at the k-th pump of the n-th dispatch of a handler. Pumps count toward
//   the innermost handler the runtime called, also when made in a handler that one called
//   directly. A click or edit waits there after the events already posted, a close ends the
//   program there; a tick makes its timer fall due there, not earlier in that dispatch, and its
//   period counts from then (a disabled timer gets none).
// - nextRandom() gives the scripted values, then the seeded sequence, which a script does not
//   advance. reseedRandom() seeds from the virtual clock: one instant, one sequence.
// - Driving calls (advance, flush, runUntilIdle) are the test's, never a handler's; advance and
//   runUntilIdle throw std::runtime_error if the loop never falls idle (a handler that pauses
//   longer than its own timer's period). Posting calls (click, pressAccessKey, type,
//   closeWindow) may also come from a handler, as a player acting meanwhile: what it posts waits
//   for the next pump or round, and a close is taken in there, as the real window takes it in at
//   its next look at the window system. Before start() and after the end they do nothing; after
//   the end the clock stops.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event_loop.h"
#include "forms/layout.h"
#include "forms/random_source.h"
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

// What the voice said, at the virtual instant it said it.
struct Said {
    Duration at;
    std::string text;
    friend bool operator==(const Said&, const Said&) = default;
};

class Runtime final : private EventLoop::Platform,
                      private EventLoop::Tracer,
                      private Voice,
                      public EventLoop {
public:
    Runtime()
        : EventLoop(static_cast<EventLoop::Platform&>(*this),
                    static_cast<EventLoop::Tracer&>(*this)) {}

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

    // The player's events; each waits for the next pump or round.
    void click(ControlId button);
    // Alt with a letter: clicks the button whose caption marks that letter with '&', or whose row
    // keeps it as its fixed access key, if any; a press of its own and the keyboard's repeat of a
    // held key alike.
    void pressAccessKey(char32_t letter);
    void type(ControlId textBox, std::string_view text);
    // Ends the program at once, or, from a handler, at its next pump or the next round: what still
    // waits is dropped.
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
    Paint backColour(ControlId control) const;
    const std::string& inputProblem(ControlId textBox) const;
    const std::string& description(ControlId control) const;
    // Every announcement said so far, in order.
    const std::vector<Said>& said() const { return said_; }
    // When the timer's next tick falls due; empty while it is disabled.
    std::optional<Duration> nextTickDue(TimerId timer) const;
    std::size_t randomDraws() const { return randomDraws_; }
    const Trace& trace() const { return trace_; }
    Trace& trace() { return trace_; }
    // The trace is recorded from the start. A speed run that never reads it may turn recording
    // off; what was recorded stays.
    void setTraceRecorded(bool recorded) { traceRecorded_ = recorded; }

    void reseedRandom() override;
    float nextRandom() override;

private:
    struct Injection {
        PumpPoint where;
        Event what;
        bool met;
    };

    // The platform: the virtual clock, a trace of what the loop does, the injections.
    Instant clockNow() const override { return now_; }
    void takeIn() override;
    void sleep(std::chrono::milliseconds duration) override;
    void showText(ControlId, std::string_view) override {}
    void showBackColour(ControlId control, BgrColour colour) override;
    void showInputProblem(ControlId textBox, std::string_view reason) override;
    void showDescription(ControlId control, std::string_view description) override;
    Voice& voice() override { return *this; }
    void say(std::string_view text) override { said_.push_back({now_, std::string(text)}); }
    void entered(const Frame& frame, int depth) override;
    void left(const Frame& frame, int depth, bool unwound) override;
    void skipped(TimerId timer, int depth) override;
    void pumping(const Frame* running, int depth, bool atBound) override;
    void ending(int depth) override;
    bool holdsTick(TimerId timer) const override;

    void closeNow();
    void requireOutsideHandlers(const char* call) const;
    void checkHandler(Handler handler) const;
    void checkEvent(const Event& event) const;
    void drain();
    void releaseInjections(const Frame& frame);
    Handler running() const { return frames().empty() ? Handler::load() : frames().back().handler; }
    // Inline, so that a speed run with the trace off pays one test a step.
    void record(TraceEntry::Kind kind, Handler handler, int depth, int number,
                Duration length = Duration{0}) {
        if (traceRecorded_) {
            trace_.add({kind, handler, depth, number, now_, length});
        }
    }

    const Layout* layout_ = nullptr;
    std::vector<Paint> backs_;
    std::vector<std::string> inputProblems_;
    std::vector<std::string> descriptions_;
    std::vector<Said> said_;
    std::vector<Injection> injections_;
    std::size_t pendingTickInjections_ = 0;
    std::vector<float> script_;
    std::size_t scriptNext_ = 0;
    RandomSource random_;
    std::size_t randomDraws_ = 0;
    Trace trace_;
    Duration now_{0};
    bool traceRecorded_ = true;
    // A handler closed the window: the next take-in ends the program.
    bool closeHeld_ = false;
};

}  // namespace forms::sim
