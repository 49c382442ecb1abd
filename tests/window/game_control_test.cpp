/*
 * Drives a whole game on virtual time and checks how it loads, starts, counts down, stops and
 * exits. A test clicks the buttons, moves the clock with sim.advance and compares the recorded
 * writes, each with its time in milliseconds, with an expected list. Since time is simulated, the
 * instants are exact and even the order of two ticks due together can be chosen. The recorded
 * writes do not include the line of 60 from the load, so the lists begin with what happens
 * afterwards. The last tests check that ending a game leaves cash and inventory alone, and the
 * order in which the quote displays are emptied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/sim/trace.h"
#include "tests/market/printers.h"
#include "tests/window/sim_window.h"
#include "window/layout.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using namespace korvo::control;
using namespace korvo::timer;
using forms::TimerId;
using forms::sim::Event;
using forms::sim::Handler;
using forms::sim::TraceEntry;
using market::Money;
using Strings = std::vector<std::string>;
using TimedTexts = std::vector<std::pair<long long, std::string>>;

// Not the countdown's own zero line: this one has two blanks before the 0 and no sec, so the lists
// can tell a finished game from a clock that has reached 0.
const std::string stoppedLine = "Time Left:  0 ";
const TimerId allTimers[] = {tmrAsk, tmrBid, tmrClock, tmrEndOfGame};

std::string timeLeftLine(int seconds) {
    return "Time Left: " + std::to_string(seconds) + " sec";
}

// The texts written to control from the instant from on, each with its virtual time.
TimedTexts writesTo(const SimWindow& game, forms::ControlId control,
                    std::chrono::milliseconds from = 0ms) {
    TimedTexts writes;
    for (const auto& write : game.recorder.textWrites()) {
        // The starting instant itself is included, so a write made by a Start at that very time
        // counts.
        if (write.control == control && write.at >= from) {
            writes.emplace_back(write.at.count(), write.text);
        }
    }
    return writes;
}

// A game's time-left line from a Start at start: 59 at once, one less each second, 0 after 59 s.
TimedTexts countdownFrom(long long start) {
    TimedTexts lines;
    // Sixty lines: from a Start at 3000 they run from 59 at 3000 to 0 at 62000. The sixtieth clock
    // tick, one second later, is not among them, as it may or may not be dispatched.
    for (int second = 0; second <= 59; ++second) {
        lines.emplace_back(start + 1000 * second, timeLeftLine(59 - second));
    }
    return lines;
}

void expectAllTimersDisabled(const SimWindow& game) {
    for (const TimerId timer : allTimers) {
        EXPECT_FALSE(game.sim.timerEnabled(timer)) << "timer " << timer.index;
    }
}

TEST(GameControl, LoadWritesTheIntroAndLeavesOnlyTheEndOfGameTimerRunning) {
    SimWindow game;

    EXPECT_EQ(game.text(Label5),
              "Imagine an A.I. program advises you to buy or sell. You choose the number of units "
              "based on the size of the spread in your favor.");
    EXPECT_EQ(game.text(lblTimeLeft), timeLeftLine(60));
    EXPECT_EQ(game.state().TimeLeft, 60);
    EXPECT_FALSE(game.sim.timerEnabled(tmrAsk));
    EXPECT_FALSE(game.sim.timerEnabled(tmrBid));
    EXPECT_FALSE(game.sim.timerEnabled(tmrClock));
    // Counted from the creation of the window, so a game never started also ends after a minute.
    EXPECT_EQ(game.sim.nextTickDue(tmrEndOfGame), 60000ms);
    EXPECT_EQ(game.calls(), Strings{"> load"});
}

// The sixtieth clock tick and the end-of-game tick fall due at the same instant, so the last lines
// depend on which is dispatched first. If the clock wins, it writes -1 before the stopped line; if
// it loses, its timer is already disabled and its tick is dropped.
struct GameEnding {
    const char* what;
    std::vector<TimerId> sameInstantOrder;
    TimedTexts lastLines;
};

// Start at 3 s, so that the end-of-game tick of the window's creation would fall due inside the
// game if Start had not restarted it.
TEST(GameControl, TheTimeLeftLineCountsDownFromStartAndEndsWithTheStoppedLine) {
    const GameEnding endings[] = {
        {"the clock's sixtieth tick dispatched before the end-of-game tick",
         {tmrClock, tmrEndOfGame},
         {{63000, timeLeftLine(-1)}, {63010, stoppedLine}}},
        {"the end-of-game tick dispatched first, dropping the clock's waiting tick",
         {tmrEndOfGame, tmrClock},
         {{63010, stoppedLine}}},
    };
    for (const GameEnding& ending : endings) {
        SCOPED_TRACE(ending.what);
        SimWindow game;
        game.sim.setSameInstantOrder(ending.sameInstantOrder);
        game.sim.advance(3000ms);
        game.click(Command3);
        EXPECT_EQ(game.state().TimeLeft, 59);

        // Carries the time from 3000 to 65000, past both ticks at 63000 and the stopped line at
        // 63010, with room for any later write to show up in the list.
        game.sim.advance(62000ms);

        TimedTexts expected = countdownFrom(3000);
        expected.insert(expected.end(), ending.lastLines.begin(), ending.lastLines.end());
        EXPECT_EQ(writesTo(game, lblTimeLeft), expected);
        EXPECT_EQ(game.state().TimeLeft, 0);
        expectAllTimersDisabled(game);
    }
}

TEST(GameControl, WithoutAStartTheEndOfGameTickStopsTheWindowAfterAMinute) {
    SimWindow game;

    game.sim.advance(59999ms);
    EXPECT_EQ(game.text(lblTimeLeft), timeLeftLine(60));
    // Brings the total to 180,000 ms, long enough for two more end-of-game ticks had the timer
    // stayed enabled. The trace below must hold just one.
    game.sim.advance(120001ms);

    EXPECT_EQ(writesTo(game, lblTimeLeft), (TimedTexts{{60010, stoppedLine}}));
    EXPECT_EQ(game.calls(), (Strings{"> load", "> tick(tmrEndOfGame)"}));
    // No draw means that no quote was made: the ask and bid timers stayed off for the whole
    // minute.
    EXPECT_EQ(game.sim.randomDraws(), 0u);
    EXPECT_EQ(game.text(lblAskPrice), "");
    EXPECT_EQ(game.text(lblBidPrice), "");
    EXPECT_EQ(game.colour(Shape1), korvo::colour::teal);
    EXPECT_EQ(game.colour(Shape2), korvo::colour::teal);
    expectAllTimersDisabled(game);
}

TEST(GameControl, StartDuringAGameRestartsAllFourTimersAndKeepsTheInventory) {
    SimWindow game;
    game.click(Command3);
    // By 7.5 s the beats have left a quote for the Buy to take, and every timer set by the first
    // Start is some way into its interval.
    game.sim.advance(7500ms);
    game.click(cmdBuy);
    ASSERT_EQ(game.state().Inventory, 965);
    ASSERT_NE(game.text(lblCash), "");

    game.click(Command3);

    EXPECT_EQ(game.sim.now(), 7550ms) << "the Buy's pause";
    // Each timer is due a full interval after the second Start at 7550: 2000 ms for the quotes,
    // 1000 for the clock and 60,000 for the end. Had the first Start's end-of-game tick survived,
    // it would have come at 60,000, inside the new game.
    EXPECT_EQ(game.sim.nextTickDue(tmrAsk), 9550ms);
    EXPECT_EQ(game.sim.nextTickDue(tmrBid), 9550ms);
    EXPECT_EQ(game.sim.nextTickDue(tmrClock), 8550ms);
    EXPECT_EQ(game.sim.nextTickDue(tmrEndOfGame), 67550ms);
    EXPECT_EQ(game.text(lblCash), "");
    EXPECT_EQ(game.state().Cash, Money());
    EXPECT_EQ(game.state().Inventory, 965);
    EXPECT_EQ(game.text(lblTimeLeft), timeLeftLine(59));

    // Reaches 77,550, beyond the new end at 67,550.
    game.sim.advance(70000ms);
    TimedTexts expected = countdownFrom(7550);
    expected.emplace_back(67550, timeLeftLine(-1));
    expected.emplace_back(67560, stoppedLine);
    EXPECT_EQ(writesTo(game, lblTimeLeft, 7550ms), expected);
}

TEST(GameControl, StopThenStartPlaysANewGame) {
    SimWindow game;
    game.click(Command3);
    game.sim.advance(5000ms);

    game.click(Command2);
    EXPECT_EQ(game.text(lblTimeLeft), stoppedLine);
    EXPECT_EQ(game.state().TimeLeft, 0);
    expectAllTimersDisabled(game);
    // The three seconds that follow would have held clock ticks and a quote beat, so an unchanged
    // count shows that Stop really silenced the timers.
    const std::size_t writesAtStop = game.recorder.writes();
    game.sim.advance(3000ms);
    EXPECT_EQ(game.recorder.writes(), writesAtStop) << "something ran while the game was over";

    game.click(Command3);
    game.sim.advance(70000ms);

    TimedTexts expected = countdownFrom(8000);
    expected.emplace_back(68000, timeLeftLine(-1));
    expected.emplace_back(68010, stoppedLine);
    EXPECT_EQ(writesTo(game, lblTimeLeft, 8000ms), expected);
    // Start blanks the price display at 8000; asking from 8001 skips that write, so the first
    // entry is the quote made two seconds into the new game.
    const TimedTexts askPrices = writesTo(game, lblAskPrice, 8001ms);
    ASSERT_FALSE(askPrices.empty());
    EXPECT_EQ(askPrices.front().first, 10000) << "the new game's first quote";
}

struct Exit {
    const char* what;
    std::function<void(SimWindow&)> arrange;
    // The Exit click may run nested in this handler, which then has to return as well; its return
    // is the last line of the trace.
    Handler outermost;  // the handler the event loop was running when the exit came
};

// The trace entries after the end: the handlers it left, and nothing that ran.
Strings afterTheEnd(const forms::sim::Trace& trace) {
    // Takes the lines and the entries as parallel lists, one line for each entry.
    Strings after;
    bool ended = false;
    const Strings lines = trace.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (ended) {
            after.push_back(lines[i]);
        }
        // Set after the line has been looked at, so the End entry itself is left out and the first
        // line returned is the one behind it.
        ended = ended || trace.entries()[i].kind == TraceEntry::Kind::End;
    }
    return after;
}

TEST(GameControl, ExitEndsTheProgramAndNothingRunsAfterIt) {
    const Exit exits[] = {
        {"Exit between two beats",
         [](SimWindow& game) {
             game.sim.advance(5000ms);
             game.sim.click(Command1);
         },
         Handler::click(Command1)},
        {"Exit at the first pump of the ask tick",
         [](SimWindow& game) {
             // The second ask tick is due at 4 s, inside the 6 s advanced below, so here the
             // arrangement merely plants the Exit and the loop sets it off later.
             game.sim.atPump({Handler::tick(tmrAsk), 2, 1}, Event::click(Command1));
         },
         Handler::tick(tmrAsk)},
        {"Exit at the last pump of the bid tick the ask tick runs",
         [](SimWindow& game) {
             game.sim.atPump({Handler::tick(tmrAsk), 2, 9}, Event::click(Command1));
         },
         Handler::tick(tmrAsk)},
        {"Exit at the second pump of a Sell",
         [](SimWindow& game) {
             // The first beat, at 2 s, has been played by then, so the Sell has a quote to deal in
             // when the Exit cuts it short.
             game.sim.advance(2500ms);
             game.sim.atPump({Handler::click(cmdSell), 1, 2}, Event::click(Command1));
             game.sim.click(cmdSell);
         },
         Handler::click(cmdSell)},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.what);
        SimWindow game;
        game.click(Command3);
        exit.arrange(game);

        game.sim.advance(6000ms);

        ASSERT_TRUE(game.sim.ended());
        ASSERT_TRUE(game.recorder.writesAtEnd());
        // The count taken at the end must still be the count now: handlers that were under way
        // return without writing anything more.
        EXPECT_EQ(game.recorder.writes(), *game.recorder.writesAtEnd());
        for (const std::string& line : afterTheEnd(game.sim.trace())) {
            EXPECT_NE(line.find("(ended)"), std::string::npos) << line << " ran after the end";
        }
        const std::string left = "< " + game.sim.trace().name(exit.outermost) + " (ended)";
        const std::string last = game.sim.trace().lines().back();
        // Compares the tail of the line, so whatever stands before the handler's name does not
        // matter.
        EXPECT_TRUE(last.ends_with(left)) << last;

        const Strings ended = game.sim.trace().lines();
        const Strings picture = game.picture();
        // A click and a minute of time after the end must leave both the trace and the picture as
        // they were.
        game.sim.click(cmdBuy);
        game.sim.advance(60000ms);
        EXPECT_EQ(game.sim.trace().lines(), ended);
        EXPECT_EQ(game.picture(), picture);
    }
}

struct Holding {
    const char* what;
    forms::ControlId unitBox;
    const char* units;
    forms::ControlId deal;
    market::Counter inventory;
};

// The game makes no settlement of the units still held when it ends; an Inventory whose size
// has no counter must not keep it from ending either.
TEST(GameControl, TheEndOfTheGameLeavesTheCashAsItWas) {
    // A box of 10 gives 965 units and one of 341.28125 gives 32,768. Sold, the latter makes
    // -32,768, whose size is one more than the highest counter, 32,767.
    const Holding holdings[] = {
        {"965 units bought", txtAsk, "10", cmdBuy, 965},
        {"the lowest Inventory, -32,768", txtBid, "341.28125", cmdSell, -32768},
    };
    for (const Holding& holding : holdings) {
        SCOPED_TRACE(holding.what);
        SimWindow game;
        game.type(holding.unitBox, holding.units);
        game.click(Command3);
        game.playBeat(Money::whole(60), Money::whole(50));
        game.click(holding.deal);
        ASSERT_EQ(game.state().Inventory, holding.inventory);
        const Money cash = game.state().Cash;
        const std::string cashShown = game.text(lblCash);

        // The beat and the deal have already used some of the minute, so this passes the end of
        // the game.
        game.sim.advance(60000ms);

        EXPECT_EQ(game.text(lblTimeLeft), stoppedLine);
        expectAllTimersDisabled(game);
        EXPECT_EQ(game.state().Cash, cash);
        EXPECT_EQ(game.text(lblCash), cashShown);
        EXPECT_EQ(game.state().Inventory, holding.inventory);
    }
}

struct EmptyingCase {
    const char* what;
    std::function<void(SimWindow&)> act;
    std::vector<forms::ControlId> order;
};

TEST(QuoteDisplayTest, EachHandlerEmptiesTheFourQuoteDisplaysInItsOwnOrder) {
    const std::vector<forms::ControlId> bidSideFirst{lblBidPrice, lblBidUnits, lblAskPrice,
                                                     lblAskUnits};
    const std::vector<forms::ControlId> askSideFirst{lblAskPrice, lblAskUnits, lblBidPrice,
                                                     lblBidUnits};
    const std::vector<EmptyingCase> cases = {
        {"Start", [](SimWindow& game) { game.click(Command3); }, bidSideFirst},
        {"Stop", [](SimWindow& game) { game.click(Command2); }, bidSideFirst},
        {"the end of the game", [](SimWindow& game) { game.sim.advance(60s); }, bidSideFirst},
        {"Buy", [](SimWindow& game) { game.click(cmdBuy); }, askSideFirst},
        {"Sell", [](SimWindow& game) { game.click(cmdSell); }, askSideFirst},
    };
    for (const EmptyingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SimWindow game;
        game.click(Command3);
        game.playBeat(Money::whole(50), Money::whole(40));
        // Forgets the blanks written by the first Start, which would otherwise be counted with
        // those of the action under test.
        game.recorder.clear();

        c.act(game);

        std::vector<forms::ControlId> emptied;
        for (const auto& write : game.recorder.textWrites()) {
            // Both lists name the same four displays, so either can serve to pick them out.
            const bool quoteDisplay = std::find(bidSideFirst.begin(), bidSideFirst.end(),
                                                write.control) != bidSideFirst.end();
            if (quoteDisplay && write.text.empty()) {
                emptied.push_back(write.control);
            }
        }
        // Compares the whole list, so a display emptied twice or not at all fails as well as a
        // wrong order.
        EXPECT_EQ(emptied, c.order);
    }
}

}  // namespace
}  // namespace window_test
