#include "window/game_window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <string>
#include <utility>

#include "market/quotes.h"
#include "market/text.h"
#include "window/layout.h"

namespace korvo {

using namespace control;
using namespace timer;
using market::Money;
using std::chrono::milliseconds;

namespace {
constexpr int startingSeconds = 60;
constexpr std::string_view figure = "%s";

// The catalog's text for an English source text; a text that is no message stays as it is.
std::string_view translated(const Catalog& words, std::string_view english) {
    for (const MessageRow& message : messages) {
        if (message.english == english) {
            return words.text(message.id);
        }
    }
    return english;
}

// The same for a text that may be a message with its figure filled in ("Time Left: 60 sec").
std::string translatedFilled(const Catalog& words, std::string_view english) {
    // Most rows start empty, and no message is: a window is built for every game.
    if (english.empty()) {
        return {};
    }
    for (const MessageRow& message : messages) {
        const std::size_t at = message.english.find(figure);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view before = message.english.substr(0, at);
        const std::string_view after = message.english.substr(at + figure.size());
        if (english.size() >= before.size() + after.size() && english.starts_with(before) &&
            english.ends_with(after)) {
            return words.filled(
                message.id,
                english.substr(before.size(), english.size() - before.size() - after.size()));
        }
    }
    return std::string(translated(words, english));
}

// Start and Stop empty the quote displays bid side first, a deal ask side first.
constexpr std::array bidSideFirst{lblBidPrice, lblBidUnits, lblAskPrice, lblAskUnits};
constexpr std::array askSideFirst{lblAskPrice, lblAskUnits, lblBidPrice, lblBidUnits};
}  // namespace

frmKorvo::frmKorvo(forms::Runtime& runtime, const market::Locale& locale, const Catalog& words)
    : runtime_(runtime),
      locale_(locale),
      words_(words),
      controls_(detail::controls),
      spoken_(detail::spoken),
      buttonWords_(detail::buttonWords),
      layout_(korvo::layout) {
    // A row shows the translation of its design text, and a spoken row waits for the translation
    // of its text.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controlTexts_[i] = translatedFilled(words, controls_[i].text);
        controls_[i].text = controlTexts_[i];
    }
    for (std::size_t i = 0; i < spoken_.size(); ++i) {
        spokenTexts_[i] = translatedFilled(words, spoken_[i].text);
        spoken_[i].text = spokenTexts_[i];
    }
    for (forms::ButtonWords& phrases : buttonWords_) {
        phrases.textBoxName = translated(words, phrases.textBoxName);
        phrases.frameName = translated(words, phrases.frameName);
        phrases.advised = translated(words, phrases.advised);
    }
    layout_.controls = controls_;
    layout_.spoken = spoken_;
    layout_.buttonWords = buttonWords_;
    layout_.advisedDescription = translated(words, layout_.advisedDescription);
    constexpr std::string_view longestSeconds = "-32768";
    timeLeftLine_.reserve(words.text(Message::TimeLeft).size() + longestSeconds.size());
}

const forms::Layout& frmKorvo::layout() const {
    return layout_;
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
    runtime_.setText(Label7, "");
    runtime_.setText(Label8, "");
    state_.Cash = Money{};
    runtime_.reseedRandom();
    state_.TimeLeft = startingSeconds;
    emptyQuoteDisplays(bidSideFirst);
    for (forms::TimerId timer : {tmrAsk, tmrBid, tmrClock, tmrEndOfGame}) {
        runtime_.setTimerEnabled(timer, false);
        runtime_.setTimerEnabled(timer, true);
    }
    --state_.TimeLeft;
    writeTimeLeft();
}

void frmKorvo::Command2_Click() {
    stopGame();
}

void frmKorvo::Command1_Click() {
    runtime_.end();
}

void frmKorvo::tmrClock_Timer() {
    --state_.TimeLeft;
    writeTimeLeft();
}

// The game ends with no settlement of the units still held: the cash stays as it was.
void frmKorvo::tmrEndOfGame_Timer() {
    runtime_.setTimerEnabled(tmrEndOfGame, false);
    runtime_.pause(milliseconds{10});
    stopGame();
}

void frmKorvo::tmrAsk_Timer() {
    state_.AskPrice = market::quotePrice(runtime_.nextRandom());
    runtime_.pump();
    runtime_.setText(lblAskPrice, market::currencyText(state_.AskPrice, locale_));
    runtime_.pump();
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
    runtime_.setText(Label7, market::spreadText(state_.AskPrice, state_.BidPrice, locale_));
    runtime_.pump();
}

void frmKorvo::Label7_Change() {
    const market::SpreadValue spread = market::parseSpread(runtime_.text(Label7), locale_);
    state_.Spread = spread;
    runtime_.setText(Label8,
                     words_.filled(Message::SpreadLine, market::plainText(spread, locale_)));
    switch (market::adviceOf(spread)) {
        case market::Advice::BuyAdvised:
            runtime_.setBackColour(Shape1, colour::adviceGreen);
            runtime_.setBackColour(Shape2, colour::teal);
            break;
        case market::Advice::SellAdvised:
            runtime_.setBackColour(Shape2, colour::adviceGreen);
            runtime_.setBackColour(Shape1, colour::teal);
            break;
        case market::Advice::NoAdvice:
            break;
    }
}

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

// The line is written every second: it is put together in storage the window keeps.
void frmKorvo::writeTimeLeft() {
    const std::string_view line = words_.text(Message::TimeLeft);
    const std::size_t at = line.find(figure);
    timeLeftLine_.assign(line.substr(0, at));
    timeLeftLine_ += market::counterText(state_.TimeLeft);
    timeLeftLine_ += line.substr(at + figure.size());
    runtime_.setText(lblTimeLeft, timeLeftLine_);
}

void frmKorvo::emptyQuoteDisplays(std::span<const forms::ControlId> inOrder) {
    for (const forms::ControlId display : inOrder) {
        runtime_.setText(display, "");
    }
}

// A unit box that holds no usable number gives no units, so a deal on that quote moves nothing.
Money frmKorvo::unitsOf(forms::ControlId unitBox) {
    return readUnitBox(unitBox).value_or(Money{});
}

const std::optional<Money>& frmKorvo::readUnitBox(forms::ControlId unitBox) {
    UnitBoxReading& reading = unitBox == txtAsk ? askUnitBox_ : bidUnitBox_;
    std::string text = runtime_.text(unitBox);
    if (reading.text != text) {
        reading.units = market::quoteUnits(text, locale_);
        reading.text = std::move(text);
    }
    return reading.units;
}

void frmKorvo::showUnitBoxProblem(forms::ControlId unitBox) {
    const bool usable = readUnitBox(unitBox).has_value();
    runtime_.setInputProblem(unitBox,
                             usable ? std::string_view{} : words_.text(Message::UnitBoxProblem));
}

}  // namespace korvo
