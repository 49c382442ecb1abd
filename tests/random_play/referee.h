#pragma once

// Watches one game of frmKorvo on the virtual-time runtime and checks that it keeps the game's
// rules: after every handler, at every write to a display, and at the pumps inside the ticks and
// the Sell where the rules fix a value. It keeps a model of its own, worked out in wider integer
// arithmetic than the game's, and throws RuleBroken at the first difference.
//
// What it holds the game to:
// - A price drawn is r × 95 + 5 to the nearest ten-thousandth (a tie to the even one), between 5
//   and 100. A price field holds 0 or a price drawn; a price display shows nothing or the currency
//   text of its field.
// - Cash is the sum of the deal values settled since the last Start. A deal whose value or new
//   cash has no Money calls nothing on the runtime and changes no field. The cash display shows
//   nothing or the currency text of Cash at the write.
// - Inventory is the sum of the units applied at the inventory steps (a Buy's ask units; a Sell's
//   bid units as they stand after its first pump); a step that would leave the counter range
//   applies nothing. A completed deal has consumed its quote and blanked the four quote displays.
// - A unit count is whole; read from a unit box it is the box's number times 96 rounded down,
//   plus 5, or 0 when the box holds no usable number, which the box then marks.
// - Spread is what the spread handler last read from Label7: ask minus bid at the write. The
//   spread line is empty or the prefix with the plain text of Spread. The frames are teal until
//   a spread lights one: Buy above 1, Sell below 1 (an empty spread included); a spread of exactly
//   1 leaves both as they were; Stop makes both teal.
// - TimeLeft is 60 from load, 59 after a Start and one less at each clock tick, 0 after Stop; the
//   time-left line shows it, or the stopped line at 0. Only the end-of-game tick runs while no
//   game plays, and only before the first Start or Stop.
// - No handler runs inside more than pumpNestingLimit pumps.
// - Once the program has ended, the game calls nothing on the runtime and no handler runs.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "forms/sim/handler.h"
#include "forms/sim/runtime.h"
#include "market/game_state.h"
#include "market/locale.h"

namespace random_play {

class RuleBroken final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a game did, for the figures and for tests that want a case to be reached.
struct PlayTally {
    std::uint64_t handlers = 0;         // handler runs the runtime dispatched
    std::uint64_t dealsSettled = 0;     // Buy and Sell clicks that moved the cash
    std::uint64_t dealsRefused = 0;     // those whose value or new cash had no Money
    std::uint64_t inventoryKept = 0;    // inventory steps that hit the counter range
    std::uint64_t spreadsOfOne = 0;     // spread handler runs that read exactly 1
    std::uint64_t unusableReads = 0;    // ticks that read a unit box holding no usable number
    std::uint64_t injectionsMet = 0;    // events injected at a pump that reached their pump
    std::uint64_t programEnds = 0;      // games that ended by Exit or a close mid-script
    std::uint64_t pumpsAtTheBound = 0;  // pumps made while the nesting bound was reached

    PlayTally& operator+=(const PlayTally& other);
};

class Referee {
public:
    Referee(const forms::sim::Runtime& runtime, const market::Locale& locale);
    Referee(const Referee&) = delete;
    Referee& operator=(const Referee&) = delete;

    // The game's fields; set before the runtime starts the form.
    void watch(const market::GameState& state) { state_ = &state; }
    // Without injected ticks of tmrClock or tmrEndOfGame, those ticks keep to their periods and
    // the referee also checks that none comes early.
    void expectRegularClock(bool regular) { regularClock_ = regular; }

    // The runtime calls the form.
    void entering(forms::sim::Handler handler);
    void left(forms::sim::Handler handler);
    void unwound(forms::sim::Handler handler);

    // The form calls the runtime. Every call first passes calling().
    void calling(const char* call);
    void writing(forms::ControlId control, std::string_view text);
    void pumping();
    void pumped();
    void drawn(float r);
    // The program has ended: by end(), by a close taken in at a pump or a round.
    void programEnded();

    // After the game's last input and a minute of quiet: the game must have ended.
    void requireGameOver() const;
    // After a Start on a game that was over: the game must answer with a fresh clock.
    void requireFreshGame() const;

    bool ended() const { return ended_; }
    const PlayTally& tally() const { return tally_; }
    PlayTally& tally() { return tally_; }

private:
    struct Frame {
        forms::sim::Handler handler;
        int pumps = 0;
        std::uint64_t callsAtEntry = 0;
        std::uint64_t drawsBefore = 0;  // draws made before this handler's current step
        bool refusedDeal = false;
        market::GameState stateAtEntry;
        market::Money unitsAfterFirstPump;
    };

    [[noreturn]] void fail(std::string_view rule, const std::string& detail) const;
    std::string where() const;
    std::string name(forms::sim::Handler handler) const;

    void settleDeal(Frame& frame, bool buy);
    void checkRefusedDeal(const Frame& frame) const;
    void checkQuoteConsumed(bool buy) const;
    void checkSettled();
    enum class Side { ask, bid };
    void checkPrice(Side side);
    void checkFreshDraws(const Frame& frame, int expected) const;
    void checkDrawnPrice(Side side) const;
    void checkUnitsRead(Side side);
    void checkUnitBoxCue(forms::ControlId unitBox) const;
    void checkSpreadRead();
    void checkTimers(bool enabled) const;
    void checkTimeLeftLine(std::string_view text) const;
    void startGame();
    void stopGame();
    void countClockTick();
    void beforeTick(forms::sim::Handler handler) const;

    const forms::sim::Runtime& runtime_;
    const market::Locale& locale_;
    const market::GameState* state_ = nullptr;
    std::vector<Frame> frames_;
    int pumpsRunning_ = 0;

    // The model.
    market::Money cash_;
    market::Counter inventory_ = 0;
    market::Counter timeLeft_ = 0;
    market::SpreadValue spread_;
    forms::Paint buyFrame_;
    forms::Paint sellFrame_;
    bool playing_ = false;
    bool everStartedOrStopped_ = false;
    std::chrono::milliseconds restartedAt_{0};
    int clockTicksSinceStart_ = 0;
    bool regularClock_ = true;
    bool ended_ = false;

    // The prices drawn so far, as raw Money, and the last two checked against them.
    std::vector<std::int64_t> drawn_;
    std::int64_t lastKnownAsk_ = 0;
    std::int64_t lastKnownBid_ = 0;
    float lastDraw_ = 0.0f;
    std::uint64_t draws_ = 0;
    std::uint64_t calls_ = 0;

    PlayTally tally_;
};

}  // namespace random_play
