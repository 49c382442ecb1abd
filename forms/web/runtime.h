#pragma once

// The forms runtime in the browser, through Emscripten: the window is a tree of DOM elements
// built from the layout table, and the event loop is this class's, not the page's.
//
// Guarantees:
// - The page's listeners only post: a click, an edit or an access key waits in this runtime's
//   queue until a round of the loop or a pump serves it. The timers are this runtime's too, on
//   the page's monotonic clock (performance.now()).
// - A round, and a pump, serve what was waiting when they began: first the ticks due then, in
//   order of due time, then the player's events in posting order, each handler run to its end.
//   What is posted or falls due meanwhile waits for the next round or pump.
// - A dispatched tick moves its timer on one interval, or to one interval after the round began
//   if that instant has passed. A tick never runs nested inside its own timer's dispatch: met at
//   a pump there, it is skipped and its timer moves on.
// - A pump first yields to the browser for one task, in which it paints if a frame is due and
//   runs the page's listeners, then serves what waited when it began. A pump made while
//   pumpNestingLimit pumps are dispatching further out dispatches nothing: what waits stays
//   waiting, in order, for a shallower pump or the next round; so does a pump in load(), before
//   the window shows. Each pump keeps the suspended handlers' frames aside while the browser
//   runs, so the bound also bounds that copy.
// - An access key pressed while an earlier press of the same key still waits is dropped when the
//   keyboard repeats it; a press of its own always waits its turn.
// - A pause blocks the page's one thread: nothing is dispatched, nothing is painted.
// - end() stops everything at once: the window is taken down, the page says that the game has
//   been closed and offers to open it again, and no handler runs afterwards.
// - A write that changes the text of a control whose row raises change runs changed() inside the
//   write; writing the text it holds runs nothing. A player's edit is an event whose handler, on a
//   real change, is changed().
// - Names, descriptions and the polite live region follow Accessibility (accessibility.h).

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
#include "forms/web/accessibility.h"

namespace forms::web {

class Runtime final : public forms::Runtime {
public:
    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Builds the window, runs load(), shows the window and runs the loop until the program ends.
    // Throws std::invalid_argument for a timer interval that is not positive.
    void run(Form& form);

    // The parts of run() for tests: start() builds, loads and shows; round() yields to the
    // browser once and serves what waited, as a round of the loop does. A second start() takes
    // down the first form's window and builds the new one.
    void start(Form& form);
    void round();
    // Rounds until the predicate holds or the time has passed; true if it held.
    template <typename Predicate>
    bool roundsUntil(Predicate done, std::chrono::milliseconds limit);

    bool hasEnded() const { return ended_; }

    // What the page's listeners post.
    void postClick(ControlId button);
    void postAccessKey(ControlId button, bool repeated);
    void postEdit(ControlId textBox, std::string text);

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

    // The runtime the page's listeners post to: the one most recently constructed.
    static Runtime* current();

private:
    struct Timer {
        double intervalMs;
        double dueMs = 0;
        bool enabled = false;
        int running = 0;  // dispatches of this timer's tick on the stack
        std::uint64_t takenInRound = 0;
    };
    struct Posted {
        enum class Kind { Click, Edit };
        Kind kind;
        std::size_t control;
        std::string text;
        std::uint64_t sequence;
    };
    struct Snapshot {
        double startMs;
        std::uint64_t postedBefore;
    };

    bool accepting() const { return form_ != nullptr && !ended_; }
    Snapshot snapshot() const;
    void serve(const Snapshot& waiting);
    Timer* nextDueTick(double roundStartMs, std::uint64_t round);
    void deliver(const Posted& event);
    template <typename Call>
    void callForm(Call&& call);
    void waitForWork();
    void finish();

    Form* form_ = nullptr;
    const Layout* layout_ = nullptr;
    std::vector<std::string> texts_;
    std::optional<Accessibility> accessibility_;
    std::vector<Timer> timers_;
    std::deque<Posted> posted_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t roundSerial_ = 0;
    int depth_ = 0;  // calls into the form on the stack
    int pumpsDispatching_ = 0;
    bool shown_ = false;
    bool ended_ = false;
    RandomSource random_;
    std::uint64_t lastSeed_ = 0;
};

template <typename Predicate>
bool Runtime::roundsUntil(Predicate done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        round();
    }
    return true;
}

}  // namespace forms::web
