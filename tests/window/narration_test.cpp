// What a player hears of a game, on the virtual clock: the game's narration listens to the loop's
// writes and says through the loop's one announcement queue, as on the desktop and in the page,
// and the virtual runtime's voice records each saying at its instant. Only here do the ends of a
// game come in every order: the beat that falls due with the end of the sixty seconds runs on
// around the Stop steps.

#include "window/narration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "forms/sim/runtime.h"
#include "tests/support/fixed_locale.h"
#include "tests/support/forwarding_runtime.h"
#include "tests/window/sim_window.h"
#include "window/game_window.h"
#include "window/layout.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using namespace korvo::control;
using namespace korvo::timer;
using forms::TimerId;
using market::Money;
using Heard = std::vector<std::pair<long long, std::string>>;

// frmKorvo on the virtual runtime with its narration, started at virtual time 0.
class HeardGame {
public:
    HeardGame() {
        sim.setObserver(&narration);
        sim.start(window);
    }
    HeardGame(const HeardGame&) = delete;
    HeardGame& operator=(const HeardGame&) = delete;

    void click(forms::ControlId button) {
        sim.click(button);
        sim.flush();
    }
    // The ask and the two bids of the next beat, the ask tick dispatched first.
    void scriptBeat(Money ask, Money bid) {
        sim.scriptRandom(
            {SimWindow::drawFor(ask), SimWindow::drawFor(bid), SimWindow::drawFor(bid)});
    }
    long long now() const { return sim.now().count(); }
    // What was said from the instant from on.
    Heard heardFrom(long long from) {
        Heard later;
        for (const forms::sim::Said& said : sim.said()) {
            if (said.at.count() >= from) {
                later.emplace_back(said.at.count(), said.text);
            }
        }
        return later;
    }
    std::string cashSaid() const { return "Cash Value Earned " + sim.text(lblCash); }
    bool aFrameIsLit() const {
        return sim.backColour(Shape1).value != korvo::colour::teal ||
               sim.backColour(Shape2).value != korvo::colour::teal;
    }

    forms::sim::Runtime sim;
    korvo::Narration narration{sim, korvo::Catalog::english()};
    test_support::FixedLocale locale;
    korvo::frmKorvo window{sim, locale};
};

bool saysAdvice(const std::string& utterance) {
    return utterance.find("advised") != std::string::npos;
}

constexpr Money ask = Money::whole(60);
constexpr Money bid = Money::whole(50);  // a spread of 10: Buy advised

TEST(Narration, AWholeGameSaysItsStartTheLastHalfMinuteTheLastTenSecondsAndItsEndWithTheCash) {
    struct Ending {
        const char* what;
        std::vector<TimerId> sameInstantOrder;
        bool frameLitAfterTheEnd;
    };
    const std::vector<Ending> endings = {
        {"the beat that falls due with the end dispatched first, running on after the Stop steps",
         {},
         true},
        {"the end dispatched first, dropping the beat", {tmrEndOfGame, tmrAsk, tmrBid}, false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        HeardGame game;
        game.sim.setSameInstantOrder(ending.sameInstantOrder);
        game.sim.advance(3000ms);
        const long long start = game.now();
        game.click(Command3);
        game.scriptBeat(ask, bid);
        game.sim.advance(2500ms);
        game.click(cmdBuy);
        ASSERT_NE(game.sim.text(lblCash), "");
        game.sim.advance(59000ms);

        ASSERT_EQ(game.aFrameIsLit(), ending.frameLitAfterTheEnd)
            << "the game's own order at the end";
        Heard timeLeft;
        for (const auto& utterance : game.heardFrom(start)) {
            if (utterance.second.find("Time Left") != std::string::npos) {
                timeLeft.push_back(utterance);
            }
        }
        EXPECT_EQ(timeLeft, (Heard{{start + 100, "Time Left: 59 sec"},
                                   {start + 29100, "Time Left: 30 sec"},
                                   {start + 49100, "Time Left: 10 sec"},
                                   {start + 60110, "Time Left: 0. " + game.cashSaid()}}));
        const Heard afterTheEnd = game.heardFrom(start + 60110);
        EXPECT_EQ(afterTheEnd.size(), 1u) << "the end is the last thing said";
    }
}

TEST(Narration, StopSaysTheStoppedLineThenTheCashAndNoAdviceThatItPutOut) {
    struct Case {
        const char* what;
        bool deal;
        bool stopWithTheDeal;  // in the same round, before the deal's cash is said
        bool cashSaid;
    };
    const std::vector<Case> cases = {
        {"after a deal", true, false, true},
        {"together with a deal, whose cash moves after the stopped line", true, true, true},
        {"without a deal: the blank cash display says nothing", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeardGame game;
        game.click(Command3);
        game.scriptBeat(ask, bid);
        game.sim.advance(2500ms);
        ASSERT_EQ(game.heardFrom(2000), (Heard{{2100, "Buy advised"}}));
        if (c.deal) {
            game.sim.click(cmdBuy);
        }
        if (!c.stopWithTheDeal) {
            game.sim.flush();
            game.sim.advance(500ms);
        }
        const long long stop = game.now();
        game.click(Command2);
        game.sim.advance(1000ms);

        const Heard heard = game.heardFrom(stop);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].second,
                  c.cashSaid ? "Time Left: 0. " + game.cashSaid() : "Time Left: 0");
        EXPECT_FALSE(saysAdvice(heard[0].second));
    }
}

// The beat under way at the end lights a frame that the window keeps showing: it is not news
// of the game that ended, and is the first news of the next one.
TEST(Narration, AFrameLitAfterTheEndIsSaidWithTheNextStart) {
    HeardGame game;
    game.click(Command3);
    game.sim.advance(61000ms);
    ASSERT_TRUE(game.aFrameIsLit());

    const long long start = game.now();
    game.click(Command3);
    game.sim.advance(500ms);
    EXPECT_EQ(game.heardFrom(start), (Heard{{start + 100, "Sell advised. Time Left: 59 sec"}}))
        << "Start empties the spread, which advises Sell";
}

}  // namespace
}  // namespace window_test
