#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/market/printers.h"
#include "tests/window/sim_window.h"
#include "window/layout.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using namespace korvo::control;
using namespace korvo::timer;
using forms::BgrColour;
using forms::sim::Event;
using forms::sim::Handler;
using korvo::colour::adviceGreen;
using korvo::colour::teal;
using market::Money;
using Strings = std::vector<std::string>;
using Colours = std::vector<BgrColour>;

const Money sixty = Money::whole(60);
const Money fifty = Money::whole(50);

// A game started at time 0, so that its beats fall at 2 s, 4 s, 6 s...
class QuoteTickTest : public ::testing::Test {
protected:
    void SetUp() override { game.click(Command3); }

    SimWindow game;
};

TEST_F(QuoteTickTest, ABeatShowsBothPricesAndWritesTheSpreadAfterEachBidDraw) {
    game.scriptBeat(Money::fromRaw(60'1234), fifty, Money::fromRaw(70'5000));

    game.advanceToNextBeat();

    EXPECT_EQ(game.sim.now(), 2000ms);
    EXPECT_EQ(game.sim.randomDraws(), 3u) << "one ask and two bid draws";
    EXPECT_EQ(game.calls(), (Strings{"> load", "> click(Command3)", "> tick(tmrClock)",
                                     "> tick(tmrAsk)", ">> tick(tmrBid)", ">>> tick(tmrClock)",
                                     ">>> changed(Label7)", ">> changed(Label7)"}));
    EXPECT_EQ(game.state().AskPrice, Money::fromRaw(60'1234));
    EXPECT_EQ(game.state().BidPrice, Money::fromRaw(70'5000));
    EXPECT_EQ(game.text(lblAskPrice), "$60.12");
    EXPECT_EQ(game.recorder.textsWritten(lblBidPrice), (Strings{"", "$50.00", "$70.50"}));
    EXPECT_EQ(game.state().AskUnits, Money::whole(965));
    EXPECT_EQ(game.state().BidUnits, Money::whole(965));
    EXPECT_EQ(game.text(lblAskUnits), "965");
    EXPECT_EQ(game.text(lblBidUnits), "965");
    // The bid tick at the ask tick's first pump already sees the new ask price.
    EXPECT_EQ(game.recorder.textsWritten(Label7), (Strings{"", "10.1234", "-10.3766"}));
    EXPECT_EQ(game.recorder.textsWritten(Label8),
              (Strings{"", SimWindow::spreadLine("10.1234"), SimWindow::spreadLine("-10.3766")}));
    EXPECT_EQ(game.recorder.coloursWritten(Shape1), (Colours{adviceGreen, teal}));
    EXPECT_EQ(game.recorder.coloursWritten(Shape2), (Colours{teal, adviceGreen}));
    EXPECT_EQ(game.state().Spread, market::SpreadValue::fromParts(true, 10'3766));
}

// The bid timer's tick runs first and the ask tick runs at its first pump: the bid that the
// ask tick's own bid tick draws is the one that stands, and the outer tick draws no other.
TEST_F(QuoteTickTest, AnAskTickAtTheBidTickFirstPumpReplacesTheOuterBid) {
    game.sim.setSameInstantOrder({tmrBid, tmrAsk});
    game.sim.scriptRandom({SimWindow::drawFor(Money::whole(40)), SimWindow::drawFor(sixty),
                           SimWindow::drawFor(fifty)});

    game.advanceToNextBeat();

    EXPECT_EQ(game.sim.randomDraws(), 3u);
    EXPECT_EQ(game.calls(),
              (Strings{"> load", "> click(Command3)", "> tick(tmrClock)", "> tick(tmrBid)",
                       ">> tick(tmrAsk)", ">>> tick(tmrClock)", ">>> changed(Label7)"}));
    EXPECT_EQ(game.state().BidPrice, fifty);
    EXPECT_EQ(game.recorder.textsWritten(lblBidPrice), (Strings{"", "$50.00", "$50.00"}));
    EXPECT_EQ(game.recorder.textsWritten(Label7), (Strings{"", "10", "10"}));
    EXPECT_EQ(game.text(Label8), SimWindow::spreadLine("10"));
}

// Stop at the ask tick's second pump, after it has shown its price: the tick still completes,
// so its units, the bid price, the spread line and a lit frame appear after the stopped line.
TEST_F(QuoteTickTest, AStopAtATickPumpLetsTheTickComplete) {
    game.playBeat(Money::whole(30), Money::whole(40));
    game.scriptBeat(sixty, fifty, Money::whole(45));
    game.sim.atPump({Handler::tick(tmrAsk), 2, 2}, Event::click(Command2));

    game.advanceToNextBeat();
    const Strings afterBeat = game.picture();
    game.sim.advance(10000ms);

    EXPECT_EQ(game.sim.unmetInjections(), 0u);
    EXPECT_EQ(game.picture(), afterBeat) << "a tick ran after Stop";
    for (const forms::TimerId timer : {tmrAsk, tmrBid, tmrClock, tmrEndOfGame}) {
        EXPECT_FALSE(game.sim.timerEnabled(timer)) << "timer " << timer.index;
    }
    EXPECT_EQ(game.text(lblTimeLeft), "Time Left:  0 ");
    EXPECT_EQ(game.text(lblAskPrice), "") << "Stop blanked it after the tick showed it";
    EXPECT_EQ(game.text(lblAskUnits), "965");
    EXPECT_EQ(game.text(lblBidPrice), "$45.00");
    EXPECT_EQ(game.text(Label8), SimWindow::spreadLine("15"));
    EXPECT_EQ(game.colour(Shape1), adviceGreen);
    EXPECT_EQ(game.colour(Shape2), teal);
}

struct SpreadCase {
    const char* what;
    std::optional<std::pair<Money, Money>> before;  // a beat before, when there is one
    Money ask;
    Money bid;
    const char* spread;
    bool handlerRuns;
    bool paints;
    BgrColour buyFrame;
    BgrColour sellFrame;
};

TEST(SpreadHandler, LightsTheFrameTheSpreadAdvises) {
    const std::pair<Money, Money> buyAdvised{sixty, fifty};
    const std::pair<Money, Money> sellAdvised{fifty, sixty};
    const Money oneAbove = Money::fromRaw(50'2345);
    const SpreadCase cases[] = {
        {"exactly 1 after a Buy advice", buyAdvised, Money::fromRaw(51'2345), oneAbove, "1", true,
         false, adviceGreen, teal},
        {"exactly 1 after a Sell advice", sellAdvised, Money::fromRaw(51'2345), oneAbove, "1", true,
         false, teal, adviceGreen},
        {"exactly 1 as a game's first spread", std::nullopt, Money::fromRaw(51'2345), oneAbove, "1",
         true, false, teal, teal},
        {"1.0001", sellAdvised, Money::fromRaw(51'2346), oneAbove, "1.0001", true, true,
         adviceGreen, teal},
        {"0.9999", buyAdvised, Money::fromRaw(51'2344), oneAbove, "0.9999", true, true, teal,
         adviceGreen},
        {"negative", buyAdvised, Money::whole(20), Money::fromRaw(30'5000), "-10.5", true, true,
         teal, adviceGreen},
        {"the same text as the last spread", buyAdvised, Money::whole(70), sixty, "10", false,
         false, adviceGreen, teal},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.what);
        SimWindow game;
        game.click(Command3);
        if (c.before) {
            game.playBeat(c.before->first, c.before->second);
        }
        game.recorder.clear();
        game.sim.trace().clear();

        game.playBeat(c.ask, c.bid);

        EXPECT_EQ(game.text(Label8), SimWindow::spreadLine(c.spread));
        EXPECT_EQ(game.recorder.textsWritten(Label8).size(), c.handlerRuns ? 1u : 0u);
        EXPECT_EQ(game.recorder.colourWrites().empty(), !c.paints);
        EXPECT_EQ(game.colour(Shape1), c.buyFrame);
        EXPECT_EQ(game.colour(Shape2), c.sellFrame);
    }
}

struct EmptyingCase {
    const char* what;
    forms::ControlId button;
    Strings spreadLines;  // Label8 as the click writes it
    BgrColour buyFrame;
    BgrColour sellFrame;
};

// Start and Stop empty Label7. When it held a spread, the spread handler runs inside the click
// on the empty spread, which advises Sell; the click then blanks the spread line, and Stop
// also sets both frames teal.
TEST(SpreadHandler, StartAndStopInAGameRunItOnTheEmptySpread) {
    const EmptyingCase cases[] = {
        {"Start", Command3, {SimWindow::spreadLine(""), ""}, teal, adviceGreen},
        {"Stop", Command2, {SimWindow::spreadLine(""), ""}, teal, teal},
    };
    for (const EmptyingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SimWindow game;
        game.click(Command3);
        game.playBeat(sixty, fifty);
        ASSERT_EQ(game.colour(Shape1), adviceGreen);
        game.recorder.clear();
        game.sim.trace().clear();

        game.click(c.button);

        EXPECT_EQ(game.calls(), (Strings{"> " + game.sim.trace().name(Handler::click(c.button)),
                                         ">> changed(Label7)"}));
        EXPECT_TRUE(game.state().Spread.isEmpty());
        EXPECT_EQ(game.recorder.textsWritten(Label8), c.spreadLines);
        EXPECT_EQ(game.text(Label8), "");
        EXPECT_EQ(game.colour(Shape1), c.buyFrame);
        EXPECT_EQ(game.colour(Shape2), c.sellFrame);
    }
}

TEST(SpreadHandler, TheFramesStartLightsStayUntilTheNextSpread) {
    SimWindow game;
    game.click(Command3);
    game.playBeat(sixty, fifty);
    game.click(Command3);
    game.sim.advance(1999ms);
    EXPECT_EQ(game.colour(Shape1), teal);
    EXPECT_EQ(game.colour(Shape2), adviceGreen);

    game.playBeat(sixty, fifty);

    EXPECT_EQ(game.colour(Shape1), adviceGreen);
    EXPECT_EQ(game.colour(Shape2), teal);
    EXPECT_EQ(game.text(Label8), SimWindow::spreadLine("10"));
}

// Emptying a Label7 that is already empty is no change, so the spread handler does not run and
// the frames stay as the layout or the last Stop left them.
TEST(SpreadHandler, StartAndStopWithNoSpreadShownRunNoSpreadHandler) {
    SimWindow game;
    game.click(Command3);
    game.click(Command2);
    game.click(Command2);
    game.click(Command3);

    EXPECT_EQ(game.calls(), (Strings{"> load", "> click(Command3)", "> click(Command2)",
                                     "> click(Command2)", "> click(Command3)"}));
    EXPECT_EQ(game.colour(Shape1), teal);
    EXPECT_EQ(game.colour(Shape2), teal);
    EXPECT_TRUE(game.state().Spread.isEmpty());
}

}  // namespace
}  // namespace window_test
