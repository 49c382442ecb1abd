/*
 * Holds the game's texts as a compile-time table and finds a row by using the message's id as its
 * index. The ids, the rows and the text array in Catalog share one numbering, so their order has
 * to stay the same; a check at the end stops the build when a row is out of place. window/layout.h
 * builds on this table: it copies the screen reader texts from it and checks that the control
 * names given here exist.
 */
#pragma once

// Every word the game shows or says, one message each. The English text is the source text and
// the key of its translation in a gettext catalog (po/); a sentence is one message, with "%s"
// where a figure goes, so that a translator can put the figure where the language wants it.

#include <array>
#include <cstddef>
#include <string_view>

namespace korvo {

// The values are left to count up from 0 because they serve as array indexes. A new id needs its
// row at the same position in the table and the array's size raised by one.
enum class Message : std::size_t {
    // Written into Label5 by Form_Load; the layout row itself starts with no text.
    Intro,
    // The captions and button texts also stand in the control rows of window/layout.h, so a change
    // of the English wording belongs in both places.
    AskingPrice,
    BiddingPrice,
    CashValueEarned,
    // The three readings keep their "%s" when window/layout.h copies them into its accessible
    // rows; with a price filled in, this one reads "Asking Price $34.33".
    AskingPriceReading,
    BiddingPriceReading,
    CashReading,
    // The '&' is part of the source text and so of the translation key. The layout row states its
    // access letter, 'B', separately.
    Buy,
    Sell,
    Start,
    Stop,
    Exit,
    // Filled again on every clock tick: a count of 59 gives "Time Left: 59 sec".
    TimeLeft,
    // Has no "%s", so it is written as it stands. It shares lblTimeLeft with the running line, and
    // both have to fit that one rectangle.
    StoppedLine,
    // A figure of -6.3 gives "Bid Ask Spread  =  -6.3"; the double spaces belong to the text and
    // to its key.
    SpreadLine,
    // From here on no row names a control, so these texts have no layout rectangle to fit. This
    // one is passed to the runtime while a unit box cannot be read, and an empty text once it can.
    UnitBoxProblem,
    // Names its box alone: the accessible row for txtAsk has no labelling control, and the same
    // holds for txtBid.
    UnitsToBuy,
    UnitsToSell,
    // The frame's accessible row pairs this text with cmdBuy as its label.
    BuyFrame,
    SellFrame,
    BuyAdvised,
    SellAdvised,
    Advised,
    GameClosed,
    OpenAgain,
    PageNeedsWebAssembly,
    PageNotLoaded,
    PageNotStarted,
    PageStopped,
    HowToPlay,
    // The sixty seconds repeat the 60000 ms of tmrEndOfGame, so the rule and the timer have to
    // change together.
    HowToPlayGoal,
    // The two seconds repeat the 2000 ms of tmrAsk and tmrBid in the timer table.
    HowToPlayPrices,
    // By this rule a Buy of 10 units at 34.33 adds 343.30 to the cash when Buy is advised and
    // takes 343.30 away when Sell is.
    HowToPlayFrames,
    HowToPlayUnits,
    HowToPlayKeys,
    HowToPlayButtons,
};

// The texts are views of string literals, which live as long as the program, so rows can be copied
// freely. The control is held by name, not by id, because window/layout.h, where the ids are made,
// includes this header.
struct MessageRow {
    // Repeats the row's own position, which gives the order check something to compare.
    Message id;
    // Catalog entries are matched by this text, so rewording it leaves an existing translation
    // without a message and the game shows the English until the catalog follows.
    std::string_view english;
    // The layout row whose rectangle the text must fit, or empty for a text that is only heard
    // or that stands outside the window.
    std::string_view control;
    // For translators: where the text stands or when it is said.
    std::string_view note;
};

// clang-format off
inline constexpr std::array<MessageRow, 36> messages{{
    {Message::Intro,
     "Imagine an A.I. program advises you to buy or sell. You choose the number of units based on "
     "the size of the spread in your favor.",
     "Label5", "The introduction at the top of the window, centred, wrapped onto at most two lines."},
    {Message::AskingPrice, "Asking Price", "Label1",
     "The caption over the asking price, what a Buy pays; one line, left-aligned."},
    {Message::BiddingPrice, "Bidding Price", "Label2",
     "The caption over the bidding price, what a Sell takes; one line, left-aligned."},
    {Message::CashValueEarned, "Cash Value Earned", "Label10",
     "The caption over the cash the player has earned; one line, centred. A screen reader says "
     "it before the amount."},
    {Message::AskingPriceReading, "Asking Price %s", "",
     "What a screen reader calls the asking price and says of it: the caption over it, then %s, "
     "the price as the window shows it, such as $34.33."},
    {Message::BiddingPriceReading, "Bidding Price %s", "",
     "What a screen reader calls the bidding price and says of it: the caption over it, then %s, "
     "the price as the window shows it, such as $34.33."},
    {Message::CashReading, "Cash Value Earned %s", "",
     "What a screen reader says after each deal and as a game ends: the caption over the cash, "
     "then %s, the cash as the window shows it, such as -$12.40."},
    {Message::Buy, "&Buy", "cmdBuy",
     "The Buy button. The '&' marks the access key (Alt+letter): pick a letter of the word that "
     "Sell's translation does not take, and not S: Alt+B and Alt+S stay the keys of Buy and Sell "
     "in every language."},
    {Message::Sell, "&Sell", "cmdSell",
     "The Sell button. The '&' marks the access key (Alt+letter): pick a letter of the word that "
     "Buy's translation does not take, and not B: Alt+B and Alt+S stay the keys of Buy and Sell "
     "in every language."},
    {Message::Start, "Start", "Command3", "The button that starts a game of sixty seconds."},
    {Message::Stop, "Stop", "Command2", "The button that ends a game early."},
    {Message::Exit, "Exit", "Command1", "The button that closes the game."},
    {Message::TimeLeft, "Time Left: %s sec", "lblTimeLeft",
     "The seconds left in the game, under the cash; %s is the count, from 60 down to -1. One "
     "line, centred; also spoken as a game starts."},
    {Message::StoppedLine, "Time Left:  0 ", "lblTimeLeft",
     "The same line once a game has ended, spoken then too. The two spaces after the colon and "
     "the one after the zero line it up with the running clock."},
    {Message::SpreadLine, "Bid Ask Spread  =  %s", "Label8",
     "The spread line in the middle of the window; %s is the asking price minus the bidding "
     "price, such as -6.3. One line, centred."},
    {Message::UnitBoxProblem, "Enter a number of units", "",
     "Said, and shown as a tooltip, when a unit box above Buy or Sell holds no number."},
    {Message::UnitsToBuy, "Units to buy", "",
     "What a screen reader calls the box above Buy, where the player types how many to buy."},
    {Message::UnitsToSell, "Units to sell", "",
     "What a screen reader calls the box above Sell, where the player types how many to sell."},
    {Message::BuyFrame, "Buy frame", "",
     "What a screen reader calls the frame around Buy that lights green to advise buying."},
    {Message::SellFrame, "Sell frame", "",
     "What a screen reader calls the frame around Sell that lights green to advise selling."},
    {Message::BuyAdvised, "Buy advised", "",
     "Said when the green frame moves to Buy."},
    {Message::SellAdvised, "Sell advised", "",
     "Said when the green frame moves to Sell."},
    {Message::Advised, "advised", "",
     "A screen reader's description of the button whose frame is lit, said after its name."},
    {Message::GameClosed, "The game has been closed.", "",
     "The web page's notice after Exit, where the window stood."},
    {Message::OpenAgain, "Open it again", "",
     "The button under that notice, which reloads the page."},
    {Message::PageNeedsWebAssembly,
     "Korvo needs WebAssembly, which this browser does not offer: update the browser, or allow "
     "WebAssembly in its settings.",
     "", "What the web page says in place of the game when the browser cannot run it."},
    {Message::PageNotLoaded,
     "Korvo could not load all of its files: check the connection and reload the page.", "",
     "What the web page says in place of the game when a file of it did not come."},
    {Message::PageNotStarted,
     "Korvo could not start in this browser: reload the page, or try an up-to-date browser.", "",
     "What the web page says in place of the game when it failed as it started."},
    {Message::PageStopped, "Korvo stopped on an error: reload the page to play again.", "",
     "What the web page says in place of the game when it failed in play."},
    {Message::HowToPlay, "How to play", "",
     "The web page's heading, beside the window, that opens the rules below; keep it short."},
    {Message::HowToPlayGoal,
     "Earn as much cash as you can in sixty seconds by dealing as the green frame advises.", "",
     "The web page's rules, first line: the goal of the game."},
    {Message::HowToPlayPrices,
     "Every two seconds a new asking price (what Buy pays) and bidding price (what Sell takes) "
     "appear; the spread is asking minus bidding.",
     "",
     "The web page's rules: the prices. Use your words for the captions and buttons of the "
     "window."},
    {Message::HowToPlayFrames,
     "The green frame lights around Buy when the spread is above 1 and around Sell when it is "
     "below 1. A deal that follows it adds its value, price times units, to the cash; a deal "
     "against it takes that away.",
     "", "The web page's rules: what the frames mean."},
    {Message::HowToPlayUnits, "The box above each button sets the units of its deals.", "",
     "The web page's rules: the unit boxes."},
    {Message::HowToPlayKeys, "Alt+B buys and Alt+S sells from the keyboard.", "",
     "The web page's rules: the access keys. Alt+B and Alt+S deal in every language: where your "
     "&Buy and &Sell mark other letters with '&', give those too."},
    {Message::HowToPlayButtons, "Start begins a game, Stop ends it early and Exit closes the game.",
     "", "The web page's rules, last line: the three buttons at the foot of the window."},
}};
// clang-format on

inline constexpr std::size_t messageCount = messages.size();

// The row of a message: rows stand in the order of the ids.
constexpr const MessageRow& messageRow(Message id) {
    // AskingPriceReading is the fifth id, value 4, and so gives messages[4]. The index is not
    // checked, so the id must be one that has a row. Being constexpr lets window/layout.h use it
    // in its constant tables.
    return messages[static_cast<std::size_t>(id)];
}

namespace detail {
// Compares each row's id with its position. Two swapped rows fail at the first of them, and a size
// raised without a row fails too, because the blank row at the end has id 0.
consteval bool messagesInIdOrder() {
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (static_cast<std::size_t>(messages[i].id) != i) {
            return false;
        }
    }
    return true;
}
// Stops the build on a misplaced row, which would otherwise show one message's words in place of
// another's.
static_assert(messagesInIdOrder(), "the message table lists every id once, in order");
}  // namespace detail

}  // namespace korvo
