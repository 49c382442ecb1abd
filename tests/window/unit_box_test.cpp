#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/market/printers.h"
#include "tests/window/sim_window.h"
#include "window/layout.h"

namespace window_test {
namespace {

using namespace korvo::control;
using namespace korvo::timer;
using forms::ControlId;
using forms::sim::Event;
using forms::sim::Handler;
using market::Money;
using Strings = std::vector<std::string>;
using namespace std::string_view_literals;

const std::string cue = "Enter a number of units";

struct UnitEdit {
    const char* what;
    std::optional<int> atAskPump;  // where the edit is dispatched; between beats when empty
    Money unitsThisBeat;
};

// The ask tick reads txtAsk at its fifth step, between its second and third pumps.
TEST(UnitBox, IsReadWhenTheTickComputesItsUnits) {
    const UnitEdit edits[] = {
        {"edited between beats", std::nullopt, Money::whole(101)},
        {"edited at the pump before the tick reads it", 2, Money::whole(101)},
        {"edited at the pump after the tick has read it", 3, Money::whole(965)},
    };
    for (const UnitEdit& edit : edits) {
        SCOPED_TRACE(edit.what);
        SimWindow game;
        game.click(Command3);
        game.advanceToNextBeat();
        if (edit.atAskPump) {
            game.sim.atPump({Handler::tick(tmrAsk), 2, *edit.atAskPump}, Event::edit(txtAsk, "1"));
        } else {
            game.type(txtAsk, "1");
        }

        game.advanceToNextBeat();
        EXPECT_EQ(game.state().AskUnits, edit.unitsThisBeat);
        EXPECT_EQ(game.text(lblAskUnits), market::plainText(edit.unitsThisBeat, game.locale));
        EXPECT_EQ(game.state().BidUnits, Money::whole(965));

        game.advanceToNextBeat();
        EXPECT_EQ(game.state().AskUnits, Money::whole(101)) << "the beat after";
    }
}

struct Unusable {
    ControlId box;
    std::string_view text;  // whole, a NUL in it too
    ControlId otherBox;
    ControlId deal;
    ControlId unitsDisplay;
};

Money unitsOf(const market::GameState& state, ControlId box) {
    return box == txtAsk ? state.AskUnits : state.BidUnits;
}

// A text that is not a number, or whose units leave the Money range, gives that side no units,
// so a deal on it moves nothing; the tick completes all the same, and the box shows its cue
// until an edit makes its text a number again.
TEST(UnitBox, AnUnusableTextGivesNoUnitsAndShowsItsCueUntilANumberReturns) {
    const Unusable cases[] = {
        {txtAsk, "abc", txtBid, cmdBuy, lblAskUnits},
        {txtBid, "", txtAsk, cmdSell, lblBidUnits},
        {txtAsk, "1e300", txtBid, cmdBuy, lblAskUnits},
        {txtBid, "1e300", txtAsk, cmdSell, lblBidUnits},
        // Read up to its NUL, each would deal units: 485 and 101.
        {txtAsk, "5\0005"sv, txtBid, cmdBuy, lblAskUnits},
        {txtBid, "1\0002"sv, txtAsk, cmdSell, lblBidUnits},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(std::string(c.box == txtAsk ? "txtAsk" : "txtBid") + " holding '" +
                     std::string(c.text) + "'");
        SimWindow game;
        game.click(Command3);
        game.playBeat(Money::whole(60), Money::whole(50));
        const Strings fields = game.fields();

        game.type(c.box, c.text);
        EXPECT_EQ(game.sim.inputProblem(c.box), cue);
        EXPECT_EQ(game.sim.inputProblem(c.otherBox), "");
        EXPECT_EQ(game.fields(), fields) << "the cue changed the game's state";

        game.playBeat(Money::whole(70), Money::whole(55));
        EXPECT_EQ(game.text(lblAskPrice), "$70.00");
        EXPECT_EQ(game.text(lblBidPrice), "$55.00");
        EXPECT_EQ(game.text(Label8), SimWindow::spreadLine("15"));
        EXPECT_EQ(unitsOf(game.state(), c.box), Money());
        EXPECT_EQ(game.text(c.unitsDisplay), "0");
        EXPECT_EQ(unitsOf(game.state(), c.otherBox), Money::whole(965));

        game.click(c.deal);
        EXPECT_EQ(game.state().Cash, Money());
        EXPECT_EQ(game.state().Inventory, 0);
        EXPECT_EQ(game.text(lblCash), "$0.00");

        game.type(c.box, "-1");
        EXPECT_EQ(game.sim.inputProblem(c.box), "");
        game.playBeat(Money::whole(70), Money::whole(55));
        EXPECT_EQ(unitsOf(game.state(), c.box), Money::whole(-91));
    }
}

// A paste of any length is cut to 32 characters, room for any number of units the Money range
// holds, written out with its group separators.
TEST(UnitBox, TakesAtMostThirtyTwoCharacters) {
    SimWindow game;
    game.type(txtAsk, std::string(32767, '7'));
    EXPECT_EQ(game.text(txtAsk), std::string(32, '7'));

    const std::string widest = "-922,337,203,685,477.5807";
    game.type(txtBid, widest);
    EXPECT_EQ(game.text(txtBid), widest);
}

}  // namespace
}  // namespace window_test
