/*
 * Turns the runtime's load, click, timer and change events into handlers that share one GameState
 * and write its values into the window's controls. A tmrAsk tick draws an asking price, then a
 * bidding price, and writes their difference as text into Label7; that label's change handler
 * parses it into the stored spread, the spread line and the frame colours. Buy and Sell settle on
 * the stored prices, units and spread, not on what the controls show. Stop and the end-of-game
 * timer both finish in stopGame.
 */
#include "window/game_window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <string>

#include "market/quotes.h"
#include "market/text.h"
#include "window/layout.h"

namespace korvo {

using namespace control;
using namespace timer;
using market::Money;
using std::chrono::milliseconds;

namespace {
// Agrees with the timer table in window/layout.h: tmrEndOfGame runs 60000 ms and tmrClock ticks
// every 1000 ms, so a game of another length needs both places changed.
constexpr int startingSeconds = 60;

// Start and Stop empty the quote displays bid side first, a deal ask side first.
constexpr std::array bidSideFirst{lblBidPrice, lblBidUnits, lblAskPrice, lblAskUnits};
constexpr std::array askSideFirst{lblAskPrice, lblAskUnits, lblBidPrice, lblBidUnits};
}  // namespace

frmKorvo::frmKorvo(forms::Runtime& runtime, const market::Locale& locale, const Catalog& words)
    : runtime_(runtime), locale_(locale), words_(words) {}

const forms::Layout& frmKorvo::layout() const {
    return words_.layout();
}

void frmKorvo::load() {
    Form_Load();
}

void frmKorvo::click(forms::ControlId button) {
    if (button == cmdBuy) {
        cmdBuy_Click();
    } else if (button == cmdSell) {
        cmdSell_Click();
    } else if (button == Command3) {
        Command3_Click();
    } else if (button == Command2) {
        Command2_Click();
    } else if (button == Command1) {
        Command1_Click();
    }
}

void frmKorvo::tick(forms::TimerId timer) {
    if (timer == tmrAsk) {
        tmrAsk_Timer();
    } else if (timer == tmrBid) {
        tmrBid_Timer();
    } else if (timer == tmrClock) {
        tmrClock_Timer();
    } else if (timer == tmrEndOfGame) {
        tmrEndOfGame_Timer();
    }
}

// These controls are the ones whose rows in window/layout.h raise a change; a further one needs
// that flag as well as a branch here.
void frmKorvo::changed(forms::ControlId control) {
    if (control == Label7) {
        Label7_Change();
    } else if (control == txtAsk) {
        txtAsk_Change();
    } else if (control == txtBid) {
        txtBid_Change();
    }
}

void frmKorvo::Form_Load() {
    runtime_.reseedRandom();
    state_.TimeLeft = startingSeconds;
    runtime_.setText(Label5, words_.text(Message::Intro));
    runtime_.setTimerEnabled(tmrAsk, false);
    runtime_.setTimerEnabled(tmrBid, false);
    runtime_.setTimerEnabled(tmrClock, false);
}

void frmKorvo::Command3_Click() {
    runtime_.setText(lblCash, "");
    // Emptied before Label8, because a change of Label7 writes the spread line into Label8.
    runtime_.setText(Label7, "");
    runtime_.setText(Label8, "");
    state_.Cash = Money{};
    runtime_.reseedRandom();
    state_.TimeLeft = startingSeconds;
    emptyQuoteDisplays(bidSideFirst);
    for (forms::TimerId timer : {tmrAsk, tmrBid, tmrClock, tmrEndOfGame}) {
        // Off before on, so that a Start in mid-game also takes a running timer from off to on.
        runtime_.setTimerEnabled(timer, false);
        runtime_.setTimerEnabled(timer, true);
    }
    // The first second is counted at once: the line opens at 59, and a clock tick at the sixtieth
    // second, if it comes before the game is stopped, shows -1.
    --state_.TimeLeft;
    writeTimeLeft();
}

void frmKorvo::Command2_Click() {
    stopGame();
}

void frmKorvo::Command1_Click() {
    runtime_.end();
}

// Only counts and shows; the game is ended by tmrEndOfGame, not by this count reaching zero.
void frmKorvo::tmrClock_Timer() {
    --state_.TimeLeft;
    writeTimeLeft();
}

// The game ends with no settlement of the units still held: the cash stays as it was.
void frmKorvo::tmrEndOfGame_Timer() {
    // stopGame turns this timer off too, but only after the pause; doing it here keeps it from
    // firing again in between.
    runtime_.setTimerEnabled(tmrEndOfGame, false);
    runtime_.pause(milliseconds{10});
    stopGame();
}

// The bidding side follows in the same call, so the spread comes from a pair drawn together. The
// tmrBid timer also runs that handler on its own, against the asking price already stored.
void frmKorvo::tmrAsk_Timer() {
    state_.AskPrice = market::quotePrice(runtime_.nextRandom());
    runtime_.pump();
    runtime_.setText(lblAskPrice, market::currencyText(state_.AskPrice, locale_));
    runtime_.pump();
    // The units are fixed with the quote: a number typed later counts from the next asking quote
    // on.
    state_.AskUnits = unitsOf(txtAsk);
    runtime_.pump();
    runtime_.setText(lblAskUnits, market::plainText(state_.AskUnits, locale_));
    runtime_.pump();
    tmrBid_Timer();
}

void frmKorvo::tmrBid_Timer() {
    state_.BidPrice = market::quotePrice(runtime_.nextRandom());
    runtime_.pump();
    runtime_.setText(lblBidPrice, market::currencyText(state_.BidPrice, locale_));
    runtime_.pump();
    state_.BidUnits = unitsOf(txtBid);
    runtime_.pump();
    runtime_.setText(lblBidUnits, market::plainText(state_.BidUnits, locale_));
    runtime_.pump();
    // Written only once both prices are stored, since this text is what carries the spread to
    // Label7_Change.
    runtime_.setText(Label7, market::spreadText(state_.AskPrice, state_.BidPrice, locale_));
    runtime_.pump();
}

void frmKorvo::Label7_Change() {
    // Read back in the locale tmrBid_Timer wrote it in; an asking price of 34.20 against a bidding
    // price of 40.50 arrives as -6.3.
    const market::SpreadValue spread = market::parseSpread(runtime_.text(Label7), locale_);
    state_.Spread = spread;
    words_.fill(Message::SpreadLine, market::plainText(spread, locale_), spreadLine_);
    runtime_.setText(Label8, spreadLine_);
    switch (market::adviceOf(spread)) {
        case market::Advice::BuyAdvised:
            runtime_.setBackColour(Shape1, colour::adviceGreen);
            runtime_.setBackColour(Shape2, colour::teal);
            break;
        case market::Advice::SellAdvised:
            runtime_.setBackColour(Shape2, colour::adviceGreen);
            runtime_.setBackColour(Shape1, colour::teal);
            break;
        // The frames keep the colours of the last advice.
        case market::Advice::NoAdvice:
            break;
    }
}

// A completed deal clears the price and units it used, so another Buy before the next asking quote
// works on zero for both. The stored spread is left alone, and the advice with it.
void frmKorvo::cmdBuy_Click() {
    const bool follows = market::adviceOf(state_.Spread) == market::Advice::BuyAdvised;
    const auto cash = market::settle(state_.Cash, follows, state_.AskPrice, state_.AskUnits);
    if (!cash) {
        return;  // a deal whose value has no Money is refused whole
    }
    state_.Cash = *cash;
    runtime_.setText(lblCash, market::currencyText(state_.Cash, locale_));
    runtime_.pause(milliseconds{50});
    if (const auto inventory = market::addUnits(state_.Inventory, state_.AskUnits)) {
        state_.Inventory = *inventory;
    }
    runtime_.setText(lblInventory, market::counterText(state_.Inventory));
    state_.AskPrice = Money{};
    state_.AskUnits = Money{};
    emptyQuoteDisplays(askSideFirst);
}

void frmKorvo::cmdSell_Click() {
    const bool follows = market::adviceOf(state_.Spread) == market::Advice::SellAdvised;
    const auto cash = market::settle(state_.Cash, follows, state_.BidPrice, state_.BidUnits);
    if (!cash) {
        return;  // a deal whose value has no Money is refused whole
    }
    state_.Cash = *cash;
    runtime_.setText(lblCash, market::currencyText(state_.Cash, locale_));
    runtime_.pause(milliseconds{50});
    runtime_.pump();
    if (const auto inventory = market::removeUnits(state_.Inventory, state_.BidUnits)) {
        state_.Inventory = *inventory;
    }
    runtime_.pump();
    runtime_.setText(lblInventory, market::counterText(state_.Inventory));
    state_.BidPrice = Money{};
    state_.BidUnits = Money{};
    emptyQuoteDisplays(askSideFirst);
}

void frmKorvo::txtAsk_Change() {
    showUnitBoxProblem(txtAsk);
}

void frmKorvo::txtBid_Change() {
    showUnitBoxProblem(txtBid);
}

void frmKorvo::stopGame() {
    // Emptied first, since its change handler writes Label8 and can light a frame; the steps below
    // then clear both.
    runtime_.setText(Label7, "");
    runtime_.setText(Label8, "");
    runtime_.setBackColour(Shape1, colour::teal);
    runtime_.setBackColour(Shape2, colour::teal);
    emptyQuoteDisplays(bidSideFirst);
    for (forms::TimerId timer : {tmrAsk, tmrBid, tmrClock, tmrEndOfGame}) {
        runtime_.setTimerEnabled(timer, false);
    }
    state_.TimeLeft = 0;
    runtime_.setText(lblTimeLeft, words_.text(Message::StoppedLine));
}

void frmKorvo::writeTimeLeft() {
    words_.fill(Message::TimeLeft, market::counterText(state_.TimeLeft), timeLeftLine_);
    runtime_.setText(lblTimeLeft, timeLeftLine_);
}

void frmKorvo::emptyQuoteDisplays(std::span<const forms::ControlId> inOrder) {
    for (const forms::ControlId display : inOrder) {
        runtime_.setText(display, "");
    }
}

// A unit box that holds no usable number gives no units, so a deal on that quote moves nothing.
Money frmKorvo::unitsOf(forms::ControlId unitBox) const {
    return readUnitBox(unitBox).value_or(Money{});
}

// Serves both the quote and the warning, so a box that is flagged is one whose quote falls back to
// zero units.
std::optional<Money> frmKorvo::readUnitBox(forms::ControlId unitBox) const {
    return market::quoteUnits(runtime_.text(unitBox), locale_);
}

void frmKorvo::showUnitBoxProblem(forms::ControlId unitBox) {
    const bool usable = readUnitBox(unitBox).has_value();
    runtime_.setInputProblem(unitBox,
                             usable ? std::string_view{} : words_.text(Message::UnitBoxProblem));
}

}  // namespace korvo
