/*
 * Judges a running game by keeping its own account of cash, inventory, time, spread and frames,
 * and comparing the game's fields and displays with it. The hooks follow the run: entering and
 * left bracket a handler, pumping and pumped bracket a pump, and calling, writing and drawn report
 * single calls. Handlers nest when a pump dispatches another, so frames_ is a stack with the
 * running handler last. Expected values move at the step where the game's must: a deal's cash on
 * entry, a Sell's inventory at its second pump, the rest on leaving. The first mismatch throws
 * RuleBroken through fail.
 */
#include "tests/random_play/referee.h"

#include <cmath>
#include <limits>

#include "market/text.h"
#include "window/layout.h"

namespace random_play {

using forms::ControlId;
using forms::Paint;
using forms::sim::Handler;
using market::Money;
using namespace korvo::control;
using namespace korvo::timer;

namespace {

// Wide enough for any product or sum of two Money values.
__extension__ typedef __int128 Wide;

constexpr std::int64_t rawPerUnit = Money::rawPerUnit;
constexpr std::int64_t rawLowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t rawHighest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t rawOne = rawPerUnit;
constexpr Paint teal = Paint::fixed(korvo::colour::teal);
constexpr Paint adviceGreen = Paint::fixed(korvo::colour::adviceGreen);
constexpr std::string_view spreadLinePrefix = "Bid Ask Spread  =  ";
constexpr std::string_view stoppedLine = "Time Left:  0 ";
constexpr std::string_view unitBoxCue = "Enter a number of units";

constexpr Handler buy = Handler::click(cmdBuy);
constexpr Handler sell = Handler::click(cmdSell);
constexpr Handler start = Handler::click(Command3);
constexpr Handler stop = Handler::click(Command2);
constexpr Handler exitClick = Handler::click(Command1);
constexpr Handler askTick = Handler::tick(tmrAsk);
constexpr Handler bidTick = Handler::tick(tmrBid);
constexpr Handler clockTick = Handler::tick(tmrClock);
constexpr Handler endTick = Handler::tick(tmrEndOfGame);
constexpr Handler spreadChange = Handler::changed(Label7);

// To be asked before a Wide is narrowed to 64 bits, since the cast itself would drop the high bits
// without notice.
bool fitsMoney(Wide raw) {
    return raw >= rawLowest && raw <= rawHighest;
}

// r × 95 + 5 as the game computes it in double, then that double's exact value times 10^4
// rounded to the nearest integer, a tie going to the even one.
std::int64_t priceFor(float r) {
    // With r = 0.5 the price is 52.5 and the result 525000. The steps below use integers so that
    // the rounding is exact and does not lean on the Money conversion being checked.
    const double price = static_cast<double>(r) * 95.0 + 5.0;
    int exponent = 0;
    const double fraction = std::frexp(price, &exponent);
    constexpr int mantissaBits = 53;
    // A double has 53 significant bits, so scaling the fraction by 2^53 gives a whole number with
    // nothing lost. Times 10^4 it can need 67 bits, hence Wide.
    const auto mantissa = static_cast<Wide>(std::ldexp(fraction, mantissaBits));
    // For r from 0 to 1 the price runs from 5 to 100, so exponent is 3 to 7 and shift 50 to 46.
    const int shift = mantissaBits - exponent;  // price = mantissa / 2^shift, shift > 0 here
    const Wide scaled = mantissa * rawPerUnit;
    const Wide whole = scaled >> shift;
    const Wide rest = scaled - (whole << shift);
    const Wide half = Wide{1} << (shift - 1);
    Wide nearest = whole;
    // On an exact tie an odd whole goes up and an even one stays: 7 and a half gives 8, 6 and a
    // half gives 6.
    if (rest > half || (rest == half && whole % 2 != 0)) {
        ++nearest;
    }
    return static_cast<std::int64_t>(nearest);
}

// The units a unit box's text gives, or nothing when the text is not a number or the units
// have no Money.
std::optional<Money> unitsFor(std::string_view text, const market::Locale& locale) {
    const std::optional<double> number = locale.parseNumber(text);
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    // A text of 0.5 gives 48 + 5 = 53 units and 10 gives 965. floor goes towards minus infinity,
    // so -0.01 gives -1 + 5 = 4.
    const double units = std::floor(*number * 96.0) + 5.0;
    constexpr double largestWhole = static_cast<double>(rawHighest / rawPerUnit);
    // A finite number can still overflow to infinity when multiplied by 96, and it is turned away
    // here. The check also keeps the cast and the multiplication below within 64 bits.
    if (!(units >= -largestWhole && units <= largestWhole)) {
        return std::nullopt;
    }
    return Money::fromRaw(static_cast<std::int64_t>(units) * rawPerUnit);
}

// The spread read back from two prices, worked out apart from SpreadValue's own subtraction.
market::SpreadValue spreadOf(Money ask, Money bid) {
    // Two 64-bit prices can lie up to 2^64 - 1 apart, too far for a signed 64-bit difference; the
    // size still fits the unsigned magnitude.
    const Wide difference = Wide{ask.raw()} - Wide{bid.raw()};
    const Wide size = difference < 0 ? -difference : difference;
    return market::SpreadValue::fromParts(difference < 0, static_cast<std::uint64_t>(size));
}

// Together with below1 this splits spreads into three cases. A spread of exactly 1, magnitude
// 10000, is in neither, and an empty one counts as below 1.
bool above1(const market::SpreadValue& spread) {
    return !spread.isEmpty() && !spread.isNegative() && spread.magnitude() > rawOne;
}

bool below1(const market::SpreadValue& spread) {
    return spread.isEmpty() || spread.isNegative() || spread.magnitude() < rawOne;
}

// Raw 525000 reads "52 and 5000/10000". The text is built without currencyText, whose output the
// referee compares with the displays.
std::string moneyText(Money value) {
    const std::int64_t raw = value.raw();
    return std::to_string(raw / rawPerUnit) + " and " + std::to_string(raw % rawPerUnit) + "/10000";
}

std::string spreadDescription(const market::SpreadValue& spread) {
    if (spread.isEmpty()) {
        return "empty";
    }
    return (spread.isNegative() ? "-" : "") + std::to_string(spread.magnitude()) + "/10000";
}

std::string quoted(std::string_view text) {
    constexpr std::size_t shown = 60;
    std::string out = "\"";
    out += text.substr(0, shown);
    if (text.size() > shown) {
        out += "...";
    }
    out += "\"";
    return out;
}

bool sameFields(const market::GameState& a, const market::GameState& b) {
    return a.AskPrice == b.AskPrice && a.AskUnits == b.AskUnits && a.BidPrice == b.BidPrice &&
           a.BidUnits == b.BidUnits && a.Cash == b.Cash && a.Inventory == b.Inventory &&
           a.TimeLeft == b.TimeLeft && a.Spread == b.Spread;
}

// The units held after adding a whole number of units, possibly negative; nothing when the sum
// leaves the counter range.
std::optional<market::Counter> afterUnits(market::Counter inventory, Wide units) {
    const Wide held = Wide{inventory} + units;
    if (held < std::numeric_limits<market::Counter>::min() ||
        held > std::numeric_limits<market::Counter>::max()) {
        return std::nullopt;
    }
    return static_cast<market::Counter>(held);
}

}  // namespace

// A counter added to the tally must be added here as well, or the sum over threads in main loses
// it.
PlayTally& PlayTally::operator+=(const PlayTally& other) {
    handlers += other.handlers;
    dealsSettled += other.dealsSettled;
    dealsRefused += other.dealsRefused;
    inventoryKept += other.inventoryKept;
    spreadsOfOne += other.spreadsOfOne;
    unusableReads += other.unusableReads;
    injectionsMet += other.injectionsMet;
    programEnds += other.programEnds;
    pumpsAtTheBound += other.pumpsAtTheBound;
    return *this;
}

Referee::Referee(const forms::sim::Runtime& runtime, const market::Locale& locale)
    : runtime_(runtime), locale_(locale), buyFrame_(teal), sellFrame_(teal) {
    frames_.reserve(16);
    drawn_.reserve(256);
}

void Referee::entering(Handler handler) {
    if (ended_) {
        fail("after the end", name(handler) + " ran after the program ended");
    }
    ++tally_.handlers;
    // A pump made while pumpNestingLimit others run raises the count one past the limit. Such a
    // pump may be made, but no handler may start inside it.
    if (pumpsRunning_ > forms::pumpNestingLimit) {
        fail("nesting", name(handler) + " ran inside " + std::to_string(pumpsRunning_) +
                            " pumps, past the bound of " + std::to_string(forms::pumpNestingLimit));
    }
    if (handler.kind == Handler::Kind::Tick) {
        beforeTick(handler);
    }
    Frame& frame = frames_.emplace_back();
    frame.handler = handler;
    // The counts at entry are baselines: callsAtEntry shows later whether a refused deal made any
    // call, and drawsBefore how many random values this step of the handler drew.
    frame.callsAtEntry = calls_;
    frame.drawsBefore = draws_;
    // The deal is worked out before the handler runs, because the quote and the spread at the
    // click decide it and the handler clears the quote as it goes.
    if (handler == buy || handler == sell) {
        settleDeal(frame, handler == buy);
    }
}

void Referee::left(Handler handler) {
    // Copied because the frame is popped before its last use. The draw check comes before the pop
    // so that a failure still names this handler; it allows no draw after the last pump.
    const Frame frame = frames_.back();
    checkFreshDraws(frame, 0);
    frames_.pop_back();

    // Tested first: a refused deal must leave its quote in place, so the checks for a settled Buy
    // or Sell would wrongly fail it.
    if (frame.refusedDeal) {
        checkRefusedDeal(frame);
    } else if (handler == buy) {
        // By now the Buy has cleared AskUnits, so the units come from the copy taken at entry. A
        // Sell's inventory was already moved in pumping.
        const std::optional<market::Counter> held =
            afterUnits(inventory_, frame.stateAtEntry.AskUnits.raw() / rawPerUnit);
        if (held) {
            inventory_ = *held;
        } else {
            ++tally_.inventoryKept;
        }
        checkQuoteConsumed(true);
    } else if (handler == sell) {
        checkQuoteConsumed(false);
    } else if (handler == start) {
        startGame();
        checkTimeLeftLine(runtime_.text(lblTimeLeft));
    } else if (handler == stop || handler == endTick) {
        stopGame();
    } else if (handler == clockTick) {
        countClockTick();
        checkTimeLeftLine(runtime_.text(lblTimeLeft));
    } else if (handler == spreadChange) {
        checkSpreadRead();
    } else if (handler == Handler::changed(txtAsk) || handler == Handler::changed(txtBid)) {
        checkUnitBoxCue(ControlId{handler.index});
    } else if (handler == exitClick) {
        // Exit has to leave by an exception, so arriving here at all is the failure.
        fail("after the end", "Exit returned without ending the program");
    } else if (handler == Handler::load()) {
        // Loading shows a full 60 seconds with no game playing; Start then begins at 59.
        timeLeft_ = 60;
        checkTimeLeftLine(runtime_.text(lblTimeLeft));
        if (runtime_.timerEnabled(tmrAsk) || runtime_.timerEnabled(tmrBid) ||
            runtime_.timerEnabled(tmrClock) || !runtime_.timerEnabled(tmrEndOfGame)) {
            fail("timers", "after load only tmrEndOfGame may run");
        }
    }
    // Runs after nested handlers too, so the expected values must already agree with the game at
    // any pump that lets another handler run and return.
    checkSettled();
}

// Keeps the stack in step without left's checks, since a handler that did not return may have
// stopped between two of its steps.
void Referee::unwound(Handler) {
    frames_.pop_back();
}

void Referee::calling(const char* call) {
    if (ended_) {
        fail("after the end", std::string("the game called ") + call + " after the program ended");
    }
    ++calls_;
}

// Compares a text with the field it shows at the moment of the write. An empty text passes as a
// clearing of the price, cash and spread displays, while the time-left and inventory lines have no
// such exception.
void Referee::writing(ControlId control, std::string_view text) {
    const market::GameState& state = *state_;
    if (control == lblAskPrice || control == lblBidPrice) {
        const bool ask = control == lblAskPrice;
        const Money price = ask ? state.AskPrice : state.BidPrice;
        checkPrice(ask ? Side::ask : Side::bid);
        if (!text.empty() && text != market::currencyText(price, locale_)) {
            fail("price display", std::string(ask ? "lblAskPrice" : "lblBidPrice") + " got " +
                                      quoted(text) + " while its price is " + moneyText(price));
        }
    } else if (control == lblCash) {
        // Applies to a clearing write as well. cash_ already includes a deal from the moment of
        // its click, and keeps the old sum during Start until startGame resets it.
        if (state.Cash != cash_) {
            fail("cash", "the cash display was written while Cash is " + moneyText(state.Cash) +
                             " and the deals settled since Start sum to " + moneyText(cash_));
        }
        if (!text.empty() && text != market::currencyText(state.Cash, locale_)) {
            fail("cash display",
                 "lblCash got " + quoted(text) + " while Cash is " + moneyText(state.Cash));
        }
    } else if (control == Label8) {
        if (!text.empty()) {
            std::string line(spreadLinePrefix);
            line += market::plainText(state.Spread, locale_);
            if (text != line) {
                fail("spread line", "Label8 got " + quoted(text) + " while Spread is " +
                                        spreadDescription(state.Spread));
            }
        }
    } else if (control == lblTimeLeft) {
        checkTimeLeftLine(text);
    } else if (control == lblInventory) {
        if (text != market::counterText(state.Inventory)) {
            fail("inventory", "lblInventory got " + quoted(text) + " while Inventory is " +
                                  std::to_string(state.Inventory));
        }
    }
}

void Referee::pumping() {
    // The count before the increment is compared: equal to the limit means that this pump is one
    // deeper than handlers may run.
    if (pumpsRunning_++ == forms::pumpNestingLimit) {
        ++tally_.pumpsAtTheBound;
    }
    Frame& frame = frames_.back();
    ++frame.pumps;
    const Handler handler = frame.handler;
    const int pump = frame.pumps;
    // Where a tick's steps fix a value: each quote's price is drawn with one fresh random value
    // just before the quote's first pump, and its unit box is read just before its third. The
    // bid tick that the ask tick runs directly pumps as the ask tick's fifth to ninth.
    const bool ticking = handler == askTick || handler == bidTick;
    // So a bid tick by itself has its price checked at pump 1 and its units at pump 3, and within
    // an ask tick the same checks fall at pumps 5 and 7.
    const int bidFrom = handler == askTick ? 4 : 0;
    const bool askDrawn = handler == askTick && pump == 1;
    const bool bidDrawn = ticking && pump == bidFrom + 1;
    // Counts the draws since the handler's entry or its previous pump, so a value drawn too early,
    // too late or twice is noticed even if the price looks right.
    checkFreshDraws(frame, askDrawn || bidDrawn ? 1 : 0);
    if (askDrawn) {
        checkDrawnPrice(Side::ask);
    } else if (bidDrawn) {
        checkDrawnPrice(Side::bid);
    } else if (handler == askTick && pump == 3) {
        checkUnitsRead(Side::ask);
    } else if (ticking && pump == bidFrom + 3) {
        checkUnitsRead(Side::bid);
    } else if (handler == sell && !frame.refusedDeal && pump == 2) {
        // The units taken off are those found after the first pump, not those at the click, as a
        // tick run by that pump may bring a new quote. If the click saw 965 units and the pump
        // left 53, the cash moves by the value of 965 and the inventory by 53.
        const std::optional<market::Counter> held =
            afterUnits(inventory_, -Wide{frame.unitsAfterFirstPump.raw() / rawPerUnit});
        if (held) {
            inventory_ = *held;
        } else {
            ++tally_.inventoryKept;
        }
        // Compared now and not on leaving, since a handler run by this pump ends in checkSettled
        // and needs both counts to agree.
        if (state_->Inventory != inventory_) {
            fail("inventory",
                 "after the Sell's inventory step Inventory is " +
                     std::to_string(state_->Inventory) + ", not " + std::to_string(inventory_) +
                     " (bid units after its pump: " + moneyText(frame.unitsAfterFirstPump) + ")");
        }
    }
}

void Referee::pumped() {
    --pumpsRunning_;
    Frame& frame = frames_.back();
    // Draws made by handlers inside the pump were checked in their own frames; without a new
    // baseline they would be charged to this one.
    frame.drawsBefore = draws_;
    if (frame.handler == sell && frame.pumps == 1) {
        // Kept for the inventory step at the second pump, before the Sell clears the quote.
        // Inventory itself may not have moved yet.
        frame.unitsAfterFirstPump = state_->BidUnits;
        if (state_->Inventory != inventory_) {
            fail("inventory", "Inventory changed to " + std::to_string(state_->Inventory) +
                                  " before the Sell's inventory step");
        }
    }
}

void Referee::drawn(float r) {
    lastDraw_ = r;
    ++draws_;
    const std::int64_t price = priceFor(r);
    // With r = 0 the price is 5 and with r = 1 it is 100, both allowed.
    if (price < 5 * rawPerUnit || price > 100 * rawPerUnit) {
        fail("price drawn", "r = " + std::to_string(r) + " gives a price outside 5 to 100");
    }
    // The whole history is kept because checkPrice may have to find a price drawn some time ago.
    drawn_.push_back(price);
}

void Referee::programEnded() {
    // A repeated call changes nothing. After the first, entering and calling reject whatever the
    // game still does; the state is checked at the point where the program ended, even in the
    // middle of a handler.
    if (!ended_) {
        ended_ = true;
        checkSettled();
    }
}

// Whether the game ended by Stop or by its own timer, stopGame's results must still hold: no time
// left, the stopped line shown and tmrEndOfGame off.
void Referee::requireGameOver() const {
    if (playing_ || runtime_.timerEnabled(tmrEndOfGame)) {
        fail("game over", "a minute after the last input the game still runs");
    }
    if (state_->TimeLeft != 0 || runtime_.text(lblTimeLeft) != stoppedLine) {
        fail("game over", "the time-left line reads " + quoted(runtime_.text(lblTimeLeft)));
    }
}

void Referee::requireFreshGame() const {
    // 59 and not 60, as the second that Start counts at once is already gone.
    if (!playing_ || state_->TimeLeft != 59 || runtime_.text(lblTimeLeft) != "Time Left: 59 sec") {
        fail("answering", "Start did not begin a new game: the time-left line reads " +
                              quoted(runtime_.text(lblTimeLeft)));
    }
}

// Always throws, so callers need no return after it. The message has the form "cash: detail (@1500
// ms, between handlers)".
void Referee::fail(std::string_view rule, const std::string& detail) const {
    throw RuleBroken(std::string(rule) + ": " + detail + " (" + where() + ")");
}

std::string Referee::where() const {
    std::string text = "@" + std::to_string(runtime_.now().count()) + " ms";
    if (frames_.empty()) {
        return text + ", between handlers";
    }
    text += ", in ";
    // Listed from the outermost handler to the one now running, with the pump each has reached,
    // which shows how a nested handler came to run.
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (i > 0) {
            text += " > ";
        }
        text += name(frames_[i].handler);
        if (frames_[i].pumps > 0) {
            text += " after pump " + std::to_string(frames_[i].pumps);
        }
    }
    return text;
}

std::string Referee::name(Handler handler) const {
    return runtime_.trace().name(handler);
}

// Works out the deal the way the rules say, in 128-bit arithmetic: the deal follows the advice
// of the spread at the click, and its value is the quote's price times its units.
void Referee::settleDeal(Frame& frame, bool isBuy) {
    const market::GameState& state = *state_;
    frame.stateAtEntry = state;
    const Money price = isBuy ? state.AskPrice : state.BidPrice;
    const Money units = isBuy ? state.AskUnits : state.BidUnits;
    // A Buy follows the advice above 1 and a Sell below 1. At exactly 1 neither does, so either
    // deal then costs its value.
    const bool follows = isBuy ? above1(state.Spread) : below1(state.Spread);
    // 53 units at 52.5 give 525000 × 53 = 27825000 raw, that is 2782.5, added when the deal
    // follows the advice and taken off when it does not.
    const Wide value = Wide{price.raw()} * (units.raw() / rawPerUnit);
    const Wide change = follows ? value : -value;
    const Wide cash = Wide{cash_.raw()} + change;
    // change is tested apart from value because the lowest raw value fits while its negation does
    // not. On a refusal cash_ stays as it was.
    if (units.raw() % rawPerUnit != 0 || !fitsMoney(value) || !fitsMoney(change) ||
        !fitsMoney(cash)) {
        frame.refusedDeal = true;
        ++tally_.dealsRefused;
        return;
    }
    cash_ = Money::fromRaw(static_cast<std::int64_t>(cash));
    ++tally_.dealsSettled;
}

void Referee::checkRefusedDeal(const Frame& frame) const {
    // Both halves are needed: equal fields would miss a write to a display, and an equal call
    // count would miss a changed field.
    if (calls_ != frame.callsAtEntry || !sameFields(*state_, frame.stateAtEntry)) {
        fail("refused deal", "a deal whose value or new cash has no Money still did something");
    }
}

void Referee::checkQuoteConsumed(bool isBuy) const {
    const market::GameState& state = *state_;
    const Money price = isBuy ? state.AskPrice : state.BidPrice;
    const Money units = isBuy ? state.AskUnits : state.BidUnits;
    if (price != Money() || units != Money()) {
        fail("quote consumed", std::string(isBuy ? "Buy" : "Sell") + " left its quote at price " +
                                   moneyText(price) + ", units " + moneyText(units));
    }
    // The fields are checked for the dealt side alone, but a settled deal must clear the displays
    // of both quotes.
    for (const ControlId display : {lblAskPrice, lblAskUnits, lblBidPrice, lblBidUnits}) {
        if (!runtime_.text(display).empty()) {
            fail("quote consumed", std::string(isBuy ? "Buy" : "Sell") +
                                       " left a quote display showing " +
                                       quoted(runtime_.text(display)));
        }
    }
}

void Referee::checkSettled() {
    const market::GameState& state = *state_;
    if (state.Cash != cash_) {
        fail("cash", "Cash is " + moneyText(state.Cash) +
                         " but the deals settled since Start sum to " + moneyText(cash_));
    }
    if (state.Inventory != inventory_) {
        fail("inventory", "Inventory is " + std::to_string(state.Inventory) +
                              " but the units applied sum to " + std::to_string(inventory_));
    }
    if (state.TimeLeft != timeLeft_) {
        fail("time left", "TimeLeft is " + std::to_string(state.TimeLeft) + ", the clock says " +
                              std::to_string(timeLeft_));
    }
    // spread_ is set in checkSpreadRead and nowhere else here, so a change to Spread by another
    // handler shows up at this comparison.
    if (!(state.Spread == spread_)) {
        fail("spread",
             "Spread changed outside the spread handler to " + spreadDescription(state.Spread));
    }
    if (!(runtime_.backColour(Shape1) == buyFrame_) ||
        !(runtime_.backColour(Shape2) == sellFrame_)) {
        fail("frames", "the advice frames do not show the last advice (Spread " +
                           spreadDescription(state.Spread) + ")");
    }
    if (!state.AskUnits.isWhole() || !state.BidUnits.isWhole()) {
        fail("units", "a unit count is not whole");
    }
    checkPrice(Side::ask);
    checkPrice(Side::bid);
}

void Referee::checkPrice(Side side) {
    const Money price = side == Side::ask ? state_->AskPrice : state_->BidPrice;
    std::int64_t& known = side == Side::ask ? lastKnownAsk_ : lastKnownBid_;
    // Zero means no quote. The last price found is remembered for each side, so an unchanged quote
    // needs no search; a new one is looked for from the latest draw backwards.
    if (price.raw() == 0 || price.raw() == known) {
        return;
    }
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
        if (*it == price.raw()) {
            known = price.raw();
            return;
        }
    }
    fail("price drawn", std::string(side == Side::ask ? "AskPrice" : "BidPrice") + " is " +
                            moneyText(price) + ", which was never drawn");
}

void Referee::checkFreshDraws(const Frame& frame, int expected) const {
    if (draws_ - frame.drawsBefore != static_cast<std::uint64_t>(expected)) {
        fail("price drawn", name(frame.handler) + " drew " +
                                std::to_string(draws_ - frame.drawsBefore) +
                                " random values in one step, not " + std::to_string(expected));
    }
}

void Referee::checkDrawnPrice(Side side) const {
    const Money price = side == Side::ask ? state_->AskPrice : state_->BidPrice;
    // Stricter than checkPrice: at this step the price must come from the latest draw, so one left
    // over from an earlier draw fails.
    if (price.raw() != priceFor(lastDraw_)) {
        fail("price drawn", std::string(side == Side::ask ? "AskPrice" : "BidPrice") + " is " +
                                moneyText(price) + " for r = " + std::to_string(lastDraw_) +
                                ", not " + moneyText(Money::fromRaw(priceFor(lastDraw_))));
    }
}

void Referee::checkUnitsRead(Side side) {
    const bool ask = side == Side::ask;
    const Money units = ask ? state_->AskUnits : state_->BidUnits;
    const std::string text = runtime_.text(ask ? txtAsk : txtBid);
    const std::optional<Money> expected = unitsFor(text, locale_);
    if (!expected) {
        ++tally_.unusableReads;
    }
    // A text that gives no units must leave the quote with zero units, not with those of the
    // previous quote.
    if (units != expected.value_or(Money())) {
        fail("units", std::string(ask ? "AskUnits" : "BidUnits") + " is " + moneyText(units) +
                          " for the unit box text " + quoted(text));
    }
}

void Referee::checkUnitBoxCue(ControlId unitBox) const {
    const std::string text = runtime_.text(unitBox);
    const bool usable = unitsFor(text, locale_).has_value();
    const std::string& cue = runtime_.inputProblem(unitBox);
    if (usable ? !cue.empty() : cue != unitBoxCue) {
        fail("unit box", "the unit box holding " + quoted(text) + " is marked " + quoted(cue));
    }
}

void Referee::checkSpreadRead() {
    const market::GameState& state = *state_;
    const std::string carried = runtime_.text(Label7);
    // An empty Label7 stands for no spread. Otherwise the value is worked out from the two price
    // fields and not from the carried text, so a wrong text is noticed as well.
    const market::SpreadValue expected =
        carried.empty() ? market::SpreadValue() : spreadOf(state.AskPrice, state.BidPrice);
    if (!(state.Spread == expected)) {
        fail("spread", "the spread handler read " + spreadDescription(state.Spread) + " from " +
                           quoted(carried) + ", not ask minus bid " + spreadDescription(expected));
    }
    spread_ = state.Spread;
    // Ask 52.5 and bid 50 give 2.5, which lights the buy frame.
    if (above1(spread_)) {
        buyFrame_ = adviceGreen;
        sellFrame_ = teal;
    } else if (below1(spread_)) {
        buyFrame_ = teal;
        sellFrame_ = adviceGreen;
    } else {
        // At exactly 1 both frames keep the advice they showed before, and the game's must do the
        // same.
        ++tally_.spreadsOfOne;
    }
}

void Referee::checkTimers(bool enabled) const {
    for (const forms::TimerId timer : {tmrAsk, tmrBid, tmrClock, tmrEndOfGame}) {
        if (runtime_.timerEnabled(timer) != enabled) {
            fail("timers", std::string(korvo::layout.timers[timer.index].name) +
                               (enabled ? " does not run after Start" : " still runs after Stop"));
        }
        if (enabled) {
            const auto period =
                std::chrono::milliseconds(korvo::layout.timers[timer.index].intervalMs);
            // Being enabled is not enough: a timer still running from the previous game would be
            // due too soon. Start must give each one a full period from now.
            if (runtime_.nextTickDue(timer) != runtime_.now() + period) {
                fail("timers", std::string(korvo::layout.timers[timer.index].name) +
                                   " was not restarted by Start");
            }
        }
    }
}

void Referee::checkTimeLeftLine(std::string_view text) const {
    const market::Counter timeLeft = state_->TimeLeft;
    // Only Stop, and the end-of-game tick that runs its steps, write the stopped line.
    const bool stopping =
        !frames_.empty() && (frames_.back().handler == stop || frames_.back().handler == endTick);
    if (stopping && text == stoppedLine && timeLeft == 0) {
        return;
    }
    std::string line = "Time Left: ";
    line += market::counterText(timeLeft);
    line += " sec";
    // While stopping, even "Time Left: 0 sec" fails, although it matches TimeLeft; the stopped
    // line was accepted above.
    if (stopping || text != line) {
        fail("time left", "the time-left line reads " + quoted(text) + " while TimeLeft is " +
                              std::to_string(timeLeft));
    }
}

void Referee::startGame() {
    // inventory_ is left alone, so the units held are expected to carry over into the new game
    // while the cash begins again at zero.
    cash_ = Money();
    timeLeft_ = 59;
    playing_ = true;
    everStartedOrStopped_ = true;
    // Base for the earliest moment at which the clock and end-of-game ticks may come.
    restartedAt_ = runtime_.now();
    clockTicksSinceStart_ = 0;
    if (!runtime_.text(lblCash).empty()) {
        fail("cash display",
             "Start left the cash display showing " + quoted(runtime_.text(lblCash)));
    }
    checkTimers(true);
}

void Referee::stopGame() {
    // cash_ and spread_ keep their values: a stopped game still holds its result, and clearing the
    // Label8 line does not empty Spread.
    timeLeft_ = 0;
    playing_ = false;
    everStartedOrStopped_ = true;
    buyFrame_ = teal;
    sellFrame_ = teal;
    if (runtime_.text(lblTimeLeft) != stoppedLine || !runtime_.text(Label8).empty()) {
        fail("time left",
             "after Stop the time-left line reads " + quoted(runtime_.text(lblTimeLeft)));
    }
    checkTimers(false);
}

void Referee::countClockTick() {
    --timeLeft_;
    ++clockTicksSinceStart_;
    // The third tick may not come before 3000 ms after Start; a late one is accepted. With
    // regularClock_ off the tick is counted without regard to when it came.
    if (regularClock_ &&
        runtime_.now() < restartedAt_ + std::chrono::milliseconds(1000) * clockTicksSinceStart_) {
        fail("time left",
             "clock tick " + std::to_string(clockTicksSinceStart_) + " of the game came early");
    }
}

void Referee::beforeTick(Handler handler) const {
    // tmrEndOfGame already runs after load, so its tick is allowed before the first Start or Stop
    // as well as during a game. The other timers may tick only while a game plays.
    if (handler == endTick) {
        if (playing_ || !everStartedOrStopped_) {
            if (regularClock_ && runtime_.now() < restartedAt_ + std::chrono::minutes(1)) {
                fail("time left", "the end-of-game tick came early");
            }
            return;
        }
    } else if (playing_) {
        return;
    }
    fail("timers", name(handler) + " ran while no game plays");
}

}  // namespace random_play
