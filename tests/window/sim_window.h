#pragma once

// frmKorvo started on the virtual-time runtime with the game's locale fixed to en_US, and the moves
// the window tests make most: a click or an edit handled at once, the draws of one beat, the run
// up to the next beat, and a picture of everything the window shows.

#include <string>
#include <string_view>
#include <vector>

#include "forms/sim/runtime.h"
#include "market/game_state.h"
#include "tests/support/fixed_locale.h"
#include "tests/window/recording_runtime.h"
#include "window/game_window.h"

namespace window_test {

class SimWindow {
public:
    // Starts the window at virtual time 0, in the catalog's words.
    explicit SimWindow(const korvo::Catalog& words = korvo::Catalog::english());
    explicit SimWindow(korvo::Catalog&& words) = delete;  // the window keeps the catalog's words
    SimWindow(const SimWindow&) = delete;
    SimWindow& operator=(const SimWindow&) = delete;

    forms::sim::Runtime sim;
    RecordingRuntime recorder{sim};
    test_support::FixedLocale locale;
    korvo::frmKorvo window;

    const market::GameState& state() const { return window.state(); }
    std::string text(forms::ControlId control) const { return sim.text(control); }
    forms::BgrColour colour(forms::ControlId shape) const { return sim.backColour(shape).value; }
    std::vector<std::string> calls() const { return sim.trace().calls(); }

    // The player's moves, each handled in one round of the loop at the current instant.
    void click(forms::ControlId button);
    void type(forms::ControlId textBox, std::string_view text);

    // The three draws of a beat on which the ask and bid timers fall due together and the ask
    // tick is dispatched first: the ask price; the bid of the bid timer's own tick, which runs at
    // the ask tick's first pump; the bid of the bid tick that the ask tick runs at its end.
    void scriptBeat(market::Money ask, market::Money firstBid, market::Money secondBid);
    void scriptBeat(market::Money ask, market::Money bid) { scriptBeat(ask, bid, bid); }
    // Runs the loop up to the next tick of tmrAsk and everything due at that instant.
    void advanceToNextBeat();
    void playBeat(market::Money ask, market::Money bid) {
        scriptBeat(ask, bid);
        advanceToNextBeat();
    }

    // Every game field, in lines: two lists compare equal only when the states are the same.
    std::vector<std::string> fields() const;
    // Every control's text, back colour and input problem, one line each, then the fields.
    std::vector<std::string> picture() const;

    // The random value that draws price; fails the test when no value draws it exactly.
    static float drawFor(market::Money price);
    static std::string spreadLine(std::string_view spread);
};

}  // namespace window_test
