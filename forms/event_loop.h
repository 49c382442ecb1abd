#pragma once

// The one event loop under every backend: it keeps the contract of forms/runtime.h (the timers'
// due instants, the queue of the player's events, the rounds, the nesting bound, the merging of
// presses and the end), and a backend is the Platform under it: its clock, its way to take in
// input and to sleep, its widgets and its voice. The platform decides when a round runs (when
// its wait for the next due instant or for input ends); the loop decides what the round runs.
//
// Besides the contract:
// - The loop holds every control's text; the platform's widgets only show it.
// - What the platform's widgets and the observer are told, and what is announced, comes only
//   while the program runs: after the end a handler that carries on writes the loop's text alone.
// - The announcements (forms/announcements.h) are the loop's: their instant is a due instant of
//   its wait, and a round says them through the platform's voice before it dispatches.
// - Presses merged are counted (mergedPresses), as is the deepest nesting of pumps reached.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/announcements.h"
#include "forms/handler.h"
#include "forms/layout.h"
#include "forms/observer.h"
#include "forms/random_source.h"
#include "forms/runtime.h"

namespace forms {

class EventLoop : public Runtime {
public:
    // A moment on the platform's steady clock.
    using Instant = std::chrono::nanoseconds;

    // A handler that the loop called and that has not returned yet.
    struct Frame {
        Handler handler;
        int dispatch;  // which dispatch of this handler, from 1
        int pumps;     // pumps made in it so far, also in the handlers it called directly
    };

    class Platform {
    public:
        virtual Instant clockNow() const = 0;
        // At each pump and before each round: the input the platform holds joins the queue.
        virtual void takeIn() = 0;
        // Blocks the game for the pause; dispatches nothing.
        virtual void sleep(std::chrono::milliseconds duration) = 0;

        // The widgets: a text that changed, a back colour, a text box's problem.
        virtual void showText(ControlId control, std::string_view text) = 0;
        virtual void showBackColour(ControlId control, BgrColour colour) = 0;
        virtual void showInputProblem(ControlId textBox, std::string_view reason) = 0;
        // What a screen reader reads after a control's name; empty: nothing.
        virtual void showDescription(ControlId control, std::string_view description) = 0;
        // Where the announcements are said.
        virtual Voice& voice() = 0;

        // A handler that the loop or a pump dispatched has returned: what it wrote is shown now,
        // before the next handler runs.
        virtual void returnedToLoop() {}
        // An event joined the queue, or a timer was switched: the wait for work may change.
        virtual void workChanged() {}
        // The program has ended: take the window down and leave the platform's loop.
        virtual void windowDown() {}

    protected:
        ~Platform() = default;
    };

    // What the loop does, for a platform that records it (the virtual clock's trace). depth
    // counts the frames on the stack: 1 for a handler the loop itself dispatched, 0 outside
    // handlers.
    class Tracer {
    public:
        virtual void entered(const Frame&, int) {}
        virtual void left(const Frame&, int, bool) {}     // true: unwound by the end
        virtual void skipped(TimerId, int) {}             // the depth it would have run at
        virtual void pumping(const Frame*, int, bool) {}  // the frame pumping; true at the bound
        virtual void ending(int) {}
        // A timer the tracer holds back for now (a tick a test puts at a later pump): its due
        // tick waits.
        virtual bool holdsTick(TimerId) const { return false; }

    protected:
        ~Tracer() = default;
    };

    explicit EventLoop(Platform& platform) : EventLoop(platform, untraced()) {}
    EventLoop(Platform& platform, Tracer& tracer) : platform_(platform), tracer_(tracer) {}
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // The form's part of start-up: controls' texts and timers from the layout, at now(); then
    // load(). The platform builds its widgets before and shows the window after, unless load
    // ended the program. Starting again forgets the first form. Throws std::invalid_argument for
    // a timer interval that is not positive.
    void begin(Form& form);

    // A round of the loop, for the platform to run once its wait ends (see the contract). The
    // platform takes in first.
    void runRound();

    // The player's events. A click goes to a button, an edit to a text box (else
    // std::invalid_argument); before start and after the end they do nothing.
    void postClick(ControlId button);
    // A press of the button that the platform holds and has not delivered yet: true, counted as
    // merged, if it merges into the two presses already waiting, so that the platform may drop it
    // before it spends anything on it (a pressed look painted for a click that never runs).
    // ahead counts the presses of that button that the platform holds before it and will deliver.
    bool pressMerges(ControlId button, std::size_t ahead = 0);
    void postEdit(ControlId textBox, std::string_view text);
    // For a platform whose take-in may last (a flood of input read event by event), called amid
    // it, before the next input it reads: the ticks that have fallen due run now, as the round
    // that follows the take-in would run them first, so that reading input never holds the clock
    // back. Nothing runs in a take-in that no round follows (a pump's at the nesting bound, or
    // load's). The platform is amid handing on one piece of input, so a pump in these ticks takes
    // nothing in: what it would take in would reach the program before that piece. An end met
    // here is seen by the take-in's caller, or by the platform's own loop, through ended().
    // Whether any tick was due.
    bool serveTicksAmidTakeIn();
    // The take-in going on serves nothing: it is a pump's at the nesting bound, or load's. Input
    // it leaves with the platform waits there, in order, for the next take-in.
    bool takingInForNoRound() const { return takeInForNoRound_; }
    // The window is gone (closed by the player, or destroyed): the program ends at once, and the
    // events still waiting are dropped.
    void windowGone();

    // What the platform waits for: events waiting, and the soonest due tick or announcement.
    bool eventsWaiting() const { return !queue_.empty(); }
    std::optional<Instant> soonestDue() const;
    // Work is waiting now: an event, or a tick or an announcement that is due.
    bool workWaiting() const;

    // What hears the writes; it must outlive the loop's use of it, or be taken off (nullptr).
    void setObserver(Observer* observer) { observer_ = observer; }
    // The announcements, on the loop's clock.
    void announce(int topic, std::string_view text);
    void cancelAnnouncement(int topic);
    bool announcementPending(int topic) const;
    // Says what waits at once, for a caller that does not wait for its instant (a test of a real
    // window).
    void sayAnnouncementsNow();
    // What a screen reader reads after the control's name.
    void describe(ControlId control, std::string_view description);

    // Ticks due at one instant run in this order; timers not listed follow in row order.
    void setSameInstantOrder(const std::vector<TimerId>& order);
    // Makes an enabled timer's tick due now; false for a disabled timer.
    bool makeTickDue(TimerId timer);

    bool started() const { return form_ != nullptr; }
    bool shown() const { return shown_; }
    bool ended() const { return ended_; }
    bool accepting() const { return form_ != nullptr && !ended_; }
    const std::vector<Frame>& frames() const { return frames_; }
    int depth() const { return static_cast<int>(frames_.size()); }
    bool timerEnabled(TimerId timer) const { return timers_.at(timer.index).enabled; }
    // When the timer's next tick falls due; empty while it is disabled.
    std::optional<Instant> nextTickDue(TimerId timer) const;
    std::size_t mergedPresses() const { return mergedPresses_; }
    int deepestPumpNesting() const { return deepestPumpNesting_; }

    void setText(ControlId control, std::string_view text) override;
    std::string text(ControlId control) const override;
    const std::string& heldText(ControlId control) const { return texts_.at(control.index); }
    void setBackColour(ControlId control, BgrColour colour) override;
    void setInputProblem(ControlId textBox, std::string_view reason) override;
    void setTimerEnabled(TimerId timer, bool enabled) override;
    void pump() override;
    void pause(std::chrono::milliseconds duration) override;
    [[noreturn]] void end() override;
    // Seeded from the system clock; two reseeds within one step of it still differ.
    void reseedRandom() override;
    float nextRandom() override;

private:
    struct Timer {
        Instant interval;
        Instant due{0};
        bool enabled = false;
        int running = 0;  // dispatches of this timer's tick on the stack
        std::size_t rank = 0;
        std::uint64_t takenInPhase = 0;
    };
    struct Posted {
        enum class Kind : std::uint8_t { Click, Edit };
        Kind kind;
        std::size_t control;
        std::string text;
        std::uint64_t sequence;
    };

    void enqueue(Posted::Kind kind, std::size_t control, std::string_view text);
    bool waitingSince(std::uint64_t postedBefore) const;
    // A tick has fallen due since the round began: it goes before the next event.
    bool tickFallenDue() const;
    // A pump's take-in, unless it is amid ticks served amid the platform's own.
    void takeInFromPump(bool roundFollows);
    void serveDueTicks();
    Timer* nextDueTick(Instant phaseStart, std::uint64_t phase);
    void deliver(const Posted& event);
    void dispatch(Handler handler);
    void callForm(Handler handler);
    void finish();
    void refreshSoonestDue();
    std::size_t slotOf(Handler handler) const;
    static Tracer& untraced();

    Platform& platform_;
    Observer* observer_ = nullptr;
    Announcements announcements_;
    Tracer& tracer_;
    Form* form_ = nullptr;
    const Layout* layout_ = nullptr;
    std::vector<std::string> texts_;
    // The back colour each control was last given; empty until its first.
    std::vector<std::optional<BgrColour>> backs_;
    std::vector<Timer> timers_;
    std::deque<Posted> queue_;
    std::vector<std::size_t> clicksWaiting_;  // of each control
    std::vector<Frame> frames_;
    std::vector<int> dispatchCounts_;
    // The earliest due instant of an enabled timer, kept by every change of a timer.
    static constexpr Instant noTimerDue = Instant::max();
    Instant soonestDue_ = noTimerDue;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t phaseSerial_ = 0;
    std::size_t mergedPresses_ = 0;
    int pumpsDispatching_ = 0;
    int deepestPumpNesting_ = 0;
    bool takeInForNoRound_ = false;
    bool servingAmidTakeIn_ = false;
    bool shown_ = false;
    bool ended_ = false;
    RandomSource random_;
    std::uint64_t lastSeed_ = 0;
};

}  // namespace forms
