/*
 * Plays Buy and Sell deals in a simulated window and checks the cash, the inventory, the stored
 * quote and what the displays show. Most cases start a game, script one beat of ask and bid
 * prices, and then click a deal button. A deal settles price times units into the cash, moves the
 * inventory and consumes its own side of the quote. Ticks and clicks injected at a pump show which
 * of these steps come before the pump and which after it. The tables give every case a fresh
 * window, so no case depends on another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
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
using market::Counter;
using market::Money;
using Strings = std::vector<std::string>;
using Arrange = std::function<void(SimWindow&)>;

const Money sixty = Money::whole(60);
const Money fifty = Money::whole(50);
const char* const tenToTheTwelfth = "1000000000000";

// Leaves a running game with a fresh quote on both sides. The units come from the boxes during the
// beat, so a box must be filled before this runs to affect the quote.
Arrange startAndPlay(Money ask, Money bid) {
    return [=](SimWindow& game) {
        game.click(Command3);
        game.playBeat(ask, bid);
    };
}

// Both steps are captured by value, so a combined arrangement can be kept, reused in several rows
// and nested in a further then().
Arrange then(Arrange first, Arrange second) {
    return [=](SimWindow& game) {
        first(game);
        second(game);
    };
}

Arrange clickOn(ControlId button) {
    return [=](SimWindow& game) { game.click(button); };
}

// The unit figures expected below fit 96 times the number in the box plus 5, rounded down: 10
// gives 965, 1 gives 101, 0 gives 5 and -1 gives -91.
Arrange typeInto(ControlId box, std::string text) {
    return [=](SimWindow& game) { game.type(box, text); };
}

// A Buy deals in the ask units and a Sell in the bid units. Any control other than cmdBuy is taken
// for the Sell.
ControlId unitBoxOf(ControlId deal) {
    return deal == cmdBuy ? txtAsk : txtBid;
}

void expectAllQuoteDisplaysBlank(const SimWindow& game) {
    for (const ControlId display : {lblAskPrice, lblAskUnits, lblBidPrice, lblBidUnits}) {
        EXPECT_EQ(game.text(display), "") << "display " << display.index;
    }
}

// The expected signs follow the spread, ask less bid. A Buy adds its value to the cash when the
// spread is above 1 and a Sell when it is below 1; otherwise the value is subtracted. At exactly 1
// both lose. An empty spread acts as 0, so there a Buy loses and a Sell gains.
struct Settlement {
    const char* what;
    Arrange arrange;
    ControlId deal;
    Money cash;
    const char* cashShown;
};

// Default unit boxes: every deal here is of 965 units.
TEST(BuyAndSell, SettlesItsQuoteWithTheSignTheAdviceGives) {
    const Arrange buyAdvised = startAndPlay(sixty, fifty);
    const Arrange sellAdvised = startAndPlay(fifty, sixty);
    // 51.2345 times 965 is 49,441.2925 and 50.2345 times 965 is 48,476.2925; the state keeps the
    // four decimals that the display rounds to two.
    const Arrange noAdvice = startAndPlay(Money::fromRaw(51'2345), Money::fromRaw(50'2345));
    const Settlement settlements[] = {
        {"a Buy that follows the advice", buyAdvised, cmdBuy, Money::whole(57'900), "$57,900.00"},
        {"a Sell against the advice", buyAdvised, cmdSell, Money::whole(-48'250), "-$48,250.00"},
        {"a Buy against the advice", sellAdvised, cmdBuy, Money::whole(-48'250), "-$48,250.00"},
        {"a Sell that follows the advice", sellAdvised, cmdSell, Money::whole(57'900),
         "$57,900.00"},
        {"a Buy on a spread of exactly 1", noAdvice, cmdBuy, Money::fromRaw(-49'441'2925),
         "-$49,441.29"},
        {"a Sell on a spread of exactly 1", noAdvice, cmdSell, Money::fromRaw(-48'476'2925),
         "-$48,476.29"},
        {"a Buy after Stop, on the empty spread", then(buyAdvised, clickOn(Command2)), cmdBuy,
         Money::whole(-57'900), "-$57,900.00"},
        {"a Sell after Stop, on the empty spread", then(buyAdvised, clickOn(Command2)), cmdSell,
         Money::whole(48'250), "$48,250.00"},
        {"a Buy right after Start, on the last game's ask quote",
         then(buyAdvised, clickOn(Command3)), cmdBuy, Money::whole(-57'900), "-$57,900.00"},
        {"a Sell right after Start, on the last game's bid quote",
         then(buyAdvised, clickOn(Command3)), cmdSell, Money::whole(48'250), "$48,250.00"},
    };
    for (const Settlement& s : settlements) {
        SCOPED_TRACE(s.what);
        SimWindow game;
        s.arrange(game);
        // Held by value, so it keeps the quote as it was before the click changes the state.
        const market::GameState before = game.state();

        game.click(s.deal);

        const market::GameState& after = game.state();
        EXPECT_EQ(after.Cash, s.cash);
        EXPECT_EQ(game.text(lblCash), s.cashShown);
        const bool buy = s.deal == cmdBuy;
        EXPECT_EQ(after.Inventory, buy ? 965 : -965);
        EXPECT_EQ(game.text(lblInventory), buy ? "965" : "-965");
        // A Buy zeroes the ask price and units and leaves the bid side as it was; a Sell does the
        // reverse. All four displays go blank in either case.
        EXPECT_EQ(after.AskPrice, buy ? Money() : before.AskPrice);
        EXPECT_EQ(after.AskUnits, buy ? Money() : before.AskUnits);
        EXPECT_EQ(after.BidPrice, buy ? before.BidPrice : Money());
        EXPECT_EQ(after.BidUnits, buy ? before.BidUnits : Money());
        expectAllQuoteDisplaysBlank(game);
    }
}

struct ZeroDeal {
    const char* what;
    Arrange arrange;
    ControlId deal;
    Money cash;
    const char* cashShown;
};

// A deal on a quote with no price and no units changes the cash by zero, and the cash display
// is written all the same, so a blank one now shows the cash.
TEST(BuyAndSell, OnAnEmptyQuoteMovesNothingButShowsTheCash) {
    // The first Buy zeroes the ask quote, so a second one adds 0 times 0 and the cash stays at
    // 57,900. Start sets the cash back to zero but does not bring the consumed quote back.
    const Arrange bought = then(startAndPlay(sixty, fifty), clickOn(cmdBuy));
    const ZeroDeal deals[] = {
        {"a Buy at start-up, before any quote", [](SimWindow&) {}, cmdBuy, Money(), "$0.00"},
        {"a Sell at start-up, before any quote", [](SimWindow&) {}, cmdSell, Money(), "$0.00"},
        {"a second Buy on the same quote", bought, cmdBuy, Money::whole(57'900), "$57,900.00"},
        {"a Buy after Start on the quote the last game consumed", then(bought, clickOn(Command3)),
         cmdBuy, Money(), "$0.00"},
    };
    for (const ZeroDeal& d : deals) {
        SCOPED_TRACE(d.what);
        SimWindow game;
        d.arrange(game);
        const Counter inventory = game.state().Inventory;
        // Drops the writes made while arranging, so the list below must hold exactly one cash
        // text, the one from this deal.
        game.recorder.clear();

        game.click(d.deal);

        EXPECT_EQ(game.state().Cash, d.cash);
        EXPECT_EQ(game.recorder.textsWritten(lblCash), Strings{d.cashShown});
        EXPECT_EQ(game.state().Inventory, inventory);
    }
}

TEST(BuyAndSell, AfterABuyTheBidQuoteStaysBehindItsBlankDisplayForASell) {
    SimWindow game;
    startAndPlay(sixty, fifty)(game);
    game.click(cmdBuy);
    EXPECT_EQ(game.text(lblBidPrice), "");
    EXPECT_EQ(game.state().BidPrice, fifty);
    EXPECT_EQ(game.state().BidUnits, Money::whole(965));

    game.click(cmdSell);

    // The Buy leaves the spread at 10, so the Sell still goes against the advice: 57,900 less 50
    // times 965 is 9,650.
    EXPECT_EQ(game.state().Cash, Money::whole(57'900 - 48'250));
    EXPECT_EQ(game.text(lblCash), "$9,650.00");
    EXPECT_EQ(game.state().Inventory, 0);
    EXPECT_EQ(game.state().BidPrice, Money());
}

// A bid tick dispatched at the Sell's first pump: the cash was settled with the old quote, and
// the inventory takes the units the tick has just drawn.
TEST(BuyAndSell, ATickAtTheSellFirstPumpGivesTheInventoryItsNewUnits) {
    SimWindow game;
    startAndPlay(sixty, fifty)(game);
    // Typed after the beat, so the quote on hand keeps its 965 units and the injected tick is the
    // first to use the new box.
    game.type(txtBid, "1");
    game.sim.scriptRandom({SimWindow::drawFor(Money::whole(70))});
    // The three values name a handler, which run of it, and which pump within that run: here the
    // first pump of the first Sell.
    game.sim.atPump({Handler::click(cmdSell), 1, 1}, Event::tick(tmrBid));
    game.sim.trace().clear();

    game.click(cmdSell);

    EXPECT_EQ(game.calls(),
              (Strings{"> click(cmdSell)", ">> tick(tmrBid)", ">>> changed(Label7)"}));
    EXPECT_EQ(game.state().Cash, Money::whole(-48'250)) << "50 times 965, against the advice";
    EXPECT_EQ(game.state().Inventory, -101);
    EXPECT_EQ(game.text(lblInventory), "-101");
    EXPECT_EQ(game.state().BidPrice, Money()) << "the new quote is consumed unsettled";
    EXPECT_EQ(game.state().BidUnits, Money());
    // The new spread is 60 less 70. The tick's price reaches the spread line although the Sell
    // then zeroes the stored bid.
    EXPECT_EQ(game.text(Label8), SimWindow::spreadLine("-10"));
    expectAllQuoteDisplaysBlank(game);
}

// A Buy waiting when the second beat's ask tick first pumps (it runs there, at the first pump
// of the bid tick that this pump dispatches): it settles the new ask price with the previous
// units; the ask tick then shows the zeroed price and draws its units from the edited box.
TEST(BuyAndSell, ABuyAtTheAskTickFirstPumpSettlesTheNewPriceWithThePreviousUnits) {
    SimWindow game;
    startAndPlay(sixty, fifty)(game);
    game.type(txtAsk, "1");
    game.scriptBeat(Money::whole(40), Money::whole(30), Money::whole(45));
    // The second run of the ask tick is the one in the beat scripted above; the first belonged to
    // startAndPlay.
    game.sim.atPump({Handler::tick(tmrAsk), 2, 1}, Event::click(cmdBuy));
    game.recorder.clear();

    game.advanceToNextBeat();

    // Shows that the Buy found its pump, so the figures below come from the nested deal.
    EXPECT_EQ(game.sim.unmetInjections(), 0u);
    EXPECT_EQ(game.state().Cash, Money::whole(38'600)) << "40 times 965, following the advice";
    EXPECT_EQ(game.state().Inventory, 965);
    // The blank is written by the nested Buy; the zero follows when the interrupted ask tick goes
    // on and shows the price the Buy has just consumed.
    EXPECT_EQ(game.recorder.textsWritten(lblAskPrice), (Strings{"", "$0.00"}));
    EXPECT_EQ(game.state().AskPrice, Money());
    EXPECT_EQ(game.state().AskUnits, Money::whole(101));
    EXPECT_EQ(game.text(lblAskUnits), "101");
}

TEST(BuyAndSell, ASecondSellAtTheFirstSellPumpSettlesTheSameQuoteAgain) {
    SimWindow game;
    startAndPlay(fifty, sixty)(game);
    // The outer Sell has settled its cash by its first pump but has not yet zeroed the quote, so
    // the inner Sell finds the full price and units and settles 60 times 965 once more.
    game.sim.atPump({Handler::click(cmdSell), 1, 1}, Event::click(cmdSell));
    game.sim.trace().clear();

    game.click(cmdSell);

    EXPECT_EQ(game.calls(), (Strings{"> click(cmdSell)", ">> click(cmdSell)"}));
    EXPECT_EQ(game.state().Cash, Money::whole(2 * 57'900));
    EXPECT_EQ(game.text(lblCash), "$115,800.00");
    // The inner Sell has consumed the quote before the outer one reads its units.
    EXPECT_EQ(game.state().Inventory, -965);
    EXPECT_EQ(game.state().BidUnits, Money());
}

struct InventoryCase {
    const char* what;
    std::vector<std::pair<ControlId, const char*>> deals;  // each on a fresh quote
    Counter inventory;
};

// The counter runs from -32,768 to 32,767. 341.271 gives 32,767 units and 341.28125 gives 32,768,
// so one deal lands on each end. The box 0 then gives 5 more units, which would pass the end: the
// inventory stays, while the cash is still settled. Negative units turn the direction round, so a
// Buy of -91 lowers the inventory.
TEST(BuyAndSell, AnInventoryOutsideTheCounterRangeStaysAsItWasAndTheQuoteIsStillConsumed) {
    const InventoryCase cases[] = {
        {"a Buy up to 32,767", {{cmdBuy, "341.271"}}, 32767},
        {"a Buy past 32,767", {{cmdBuy, "341.271"}, {cmdBuy, "0"}}, 32767},
        {"a Sell down to -32,768", {{cmdSell, "341.28125"}}, -32768},
        {"a Sell below -32,768", {{cmdSell, "341.28125"}, {cmdSell, "0"}}, -32768},
        {"a Buy of -91 units", {{cmdBuy, "-1"}}, -91},
        {"a Sell of -91 units", {{cmdSell, "-1"}}, 91},
    };
    for (const InventoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        SimWindow game;
        game.click(Command3);
        Money cash;
        for (const auto& [deal, units] : c.deals) {
            // The box comes before the beat, which draws the units from it.
            game.type(unitBoxOf(deal), units);
            game.playBeat(sixty, fifty);
            // Overwritten on each pass, so after the loop it holds the cash from just before the
            // last deal.
            cash = game.state().Cash;
            game.click(deal);
        }

        EXPECT_EQ(game.state().Inventory, c.inventory);
        EXPECT_EQ(game.text(lblInventory), market::counterText(c.inventory));
        EXPECT_NE(game.state().Cash, cash) << "the last deal was settled";
        const bool buy = c.deals.back().first == cmdBuy;
        EXPECT_EQ(buy ? game.state().AskUnits : game.state().BidUnits, Money());
        EXPECT_EQ(buy ? game.state().AskPrice : game.state().BidPrice, Money());
        expectAllQuoteDisplaysBlank(game);
    }
}

struct Refusal {
    const char* what;
    Arrange arrange;
    ControlId deal;
};

// A deal whose value, or whose new cash, has no Money is refused whole: nothing of it runs, not
// even its pause, and the window goes on as before.
TEST(BuyAndSell, ADealThatWouldLeaveTheMoneyRangeIsRefusedWhole) {
    const Money hundred = Money::whole(100);
    const Money five = Money::whole(5);
    const Money six = Money::whole(6);
    const Refusal refusals[] = {
        {"a Buy of 10^12 box units at 100, following the advice",
         then(typeInto(txtAsk, tenToTheTwelfth), startAndPlay(hundred, fifty)), cmdBuy},
        {"a Buy of 10^12 box units at 100, against the advice",
         then(typeInto(txtAsk, tenToTheTwelfth), startAndPlay(hundred, hundred)), cmdBuy},
        {"a Sell of 10^12 box units at 100, following the advice",
         then(typeInto(txtBid, tenToTheTwelfth), startAndPlay(fifty, hundred)), cmdSell},
        {"a Sell of 10^12 box units at 99, against the advice",
         then(typeInto(txtBid, tenToTheTwelfth), startAndPlay(hundred, Money::whole(99))), cmdSell},
        // 6.5536 times -2^47 units is the lowest Money, whose negation has none.
        {"a Buy against the advice whose negated value has no Money",
         then(typeInto(txtAsk, "-1466015503701.38"), startAndPlay(Money::fromRaw(6'5536), six)),
         cmdBuy},
        {"a Sell whose new cash would pass the top of the range",
         then(then(typeInto(txtBid, tenToTheTwelfth), startAndPlay(five, six)),
              [=](SimWindow& game) {
                  game.click(cmdSell);
                  // 96,000,000,000,005 units at 6. The value fits once, but a second Sell would
                  // bring the cash to 1,152,000,000,000,060, past the top.
                  ASSERT_EQ(game.state().Cash, Money::whole(576'000'000'000'030));
                  game.playBeat(five, six);
              }),
         cmdSell},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        SimWindow game;
        r.arrange(game);
        const Strings picture = game.picture();
        game.sim.trace().clear();

        game.click(r.deal);

        EXPECT_EQ(game.picture(), picture);
        EXPECT_EQ(game.calls(), Strings{"> " + game.sim.trace().name(Handler::click(r.deal))});
        // The two entries are the handler's start and its return; a pause or a pump would have
        // added more.
        EXPECT_EQ(game.sim.trace().entries().size(), 2u) << "the refused deal paused or pumped";

        // Goes on in the same window with a box of ordinary size: the beat must still run, and the
        // same button must now move the inventory by 965. The earlier huge deals left the
        // inventory alone, as their units have no counter.
        game.type(unitBoxOf(r.deal), "10");
        game.playBeat(sixty, fifty);
        EXPECT_EQ(game.text(lblAskPrice), "$60.00");
        const Counter held = game.state().Inventory;
        game.click(r.deal);
        EXPECT_EQ(game.state().Inventory, held + (r.deal == cmdBuy ? 965 : -965));
    }
}

TEST(BuyAndSell, AValueOfTheLowestMoneyIsSettledWhenTheDealFollowsTheAdvice) {
    SimWindow game;
    game.type(txtAsk, "-1466015503701.38");
    // The spread is 1.5536, above 1, so the value is added as it is and never negated. 6.5536
    // times -140,737,488,355,328 is exactly the lowest Money, the product refused above when its
    // sign had to be turned.
    startAndPlay(Money::fromRaw(6'5536), Money::whole(5))(game);
    ASSERT_EQ(game.state().AskUnits, Money::whole(-140'737'488'355'328));

    game.click(cmdBuy);

    EXPECT_EQ(game.state().Cash, Money::lowest());
    EXPECT_EQ(game.text(lblCash), "-$922,337,203,685,477.58");
    EXPECT_EQ(game.state().Inventory, 0) << "so many units have no counter";
    EXPECT_EQ(game.state().AskPrice, Money());
}

TEST(BuyAndSell, AltBAndAltSMakeTheDeals) {
    struct Key {
        char letter;
        ControlId deal;
        Money cash;
    };
    // One letter is lower case and one upper case, so both forms of the key are covered.
    const Key keys[] = {
        {'b', cmdBuy, Money::whole(57'900)},
        {'S', cmdSell, Money::whole(-48'250)},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(std::string("Alt+") + key.letter);
        SimWindow game;
        startAndPlay(sixty, fifty)(game);
        game.sim.trace().clear();

        game.sim.pressAccessKey(key.letter);
        // Runs what the key press has queued; the trace must then show the button's own click
        // handler.
        game.sim.flush();

        EXPECT_EQ(game.calls(), Strings{"> " + game.sim.trace().name(Handler::click(key.deal))});
        EXPECT_EQ(game.state().Cash, key.cash);
    }
}

}  // namespace
}  // namespace window_test
