#pragma once

// The forms runtime in the browser, through Emscripten: the window is a tree of DOM elements
// built from the layout table, as the platform under the event loop (forms/event_loop.h). What
// is the page's own:
//
// - The page's listeners only post: a click, an edit or an access key waits in the loop's queue.
//   The clock is the page's monotonic one (performance.now()).
// - The loop's wait gives the thread back to the browser until the soonest tick falls due or a
//   listener posts. A round, and a pump, take in by yielding to the browser for one task, in which
//   it paints if a frame is due and runs the page's listeners; within 4 ms of the thread's last
//   return from the browser (the wait, a pause or a take-in) the listeners have just run, and the
//   take-in yields nothing. Each pump keeps the suspended handlers' frames aside while the browser
//   runs, so the nesting bound also bounds that copy.
// - The writes of a handler reach the DOM when it returns to the loop or to its pump, or at a pump
//   it makes; a pause gives the thread back to the browser for its length, which then paints
//   nothing of the game's and runs only the listeners, which only post. So a pause spins no core.
//   It ends at its timer, or at the first listener's post after its length, since a browser
//   flooded with input runs its timers late.
// - The window goes in the element the program names; at the end it is taken down and the page
//   shows the program's closing notice there.
// - Names, label relations and the polite live region follow accessibility.h.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event_loop.h"
#include "forms/layout.h"
#include "forms/web/accessibility.h"

namespace forms::web {

// What the page shows once the program has ended, in the program's words.
struct ClosingNotice {
    std::string_view text;    // says that the program has ended
    std::string_view reopen;  // the caption of the button that loads the page again
};

class Runtime final : private EventLoop::Platform, public EventLoop {
public:
    // The window is built in the page's element of the id the program names (the body for an
    // empty id) and the notice shown there at the end; the notice must outlive the runtime.
    Runtime(std::string_view hostId, const ClosingNotice& notice);

    // Builds the window, runs load(), shows the window and runs the loop until the program ends.
    // Throws std::invalid_argument for a timer interval that is not positive.
    void run(Form& form);

    // The parts of run() for tests: start() builds, loads and shows; round() yields to the
    // browser once, however lately it came back, and serves what waits, as a round of the loop
    // does. A second start() takes
    // down the first form's window and builds the new one.
    void start(Form& form);
    void round();
    // Rounds until the predicate holds or the time has passed; true if it held.
    template <typename Predicate>
    bool roundsUntil(Predicate done, std::chrono::milliseconds limit);

    // The runtime the page's listeners post to: the one most recently constructed.
    static Runtime* current();

private:
    Instant clockNow() const override;
    void takeIn() override;
    void sleep(std::chrono::milliseconds duration) override;
    void showText(ControlId control, std::string_view text) override;
    void showBackColour(ControlId control, BgrColour colour) override;
    void showInputProblem(ControlId textBox, std::string_view reason) override;
    void showDescription(ControlId control, std::string_view description) override;
    Voice& voice() override { return liveRegion_; }
    void returnedToLoop() override;
    void windowDown() override;

    void waitForWork();
    void yieldToBrowser();
    void showWrites();
    void showDueWrites();

    struct Write {
        enum class Kind { Text, BackColour, InputProblem };
        Kind kind;
        std::size_t control;
        std::string value;
    };
    void queueWrite(Write::Kind kind, std::size_t control, std::string_view value);

    const std::string hostId_;
    const ClosingNotice& notice_;
    LiveRegion liveRegion_;
    // Made by handlers, not yet in the DOM; the first due_ of them are due to show (made before a
    // pump, or by a handler that has returned to the loop).
    std::vector<Write> writes_;
    std::size_t due_ = 0;
    // When the thread last came back from the browser, from a wait, a take-in or a pause.
    Instant backFromBrowser_{};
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
