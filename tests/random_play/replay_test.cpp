// Scripted games replayed under the referee. Each row is a game that must keep every rule; a row
// that names a counter must also reach its case, so that the row keeps testing what it says.
// A seed that random play finds breaking a rule prints a row for this table.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "tests/random_play/game_player.h"
#include "tests/random_play/replay_source.h"
#include "window/layout.h"

namespace random_play {
namespace {

using namespace std::chrono_literals;
using namespace korvo::control;
using namespace korvo::timer;
using forms::sim::Event;
using forms::sim::Handler;

// One game of the table. It stays an aggregate so that a row can be written as nested braces,
// which is also the shape replaySource prints; reordering the members would break the printed
// rows.
struct ReplayCase {
    const char* name;
    PlayScript script;
    // Pointing at the member rather than naming it in a string lets the compiler check that the
    // counter exists.
    std::uint64_t PlayTally::*reaches = nullptr;  // a counter that must end above 0
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplayCase. Without it a failure would show the row as raw bytes instead of its name.
void PrintTo(const ReplayCase& row, std::ostream* out) {
    *out << row.name;
}

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

// Plays the row with no interposers, so the form and the runtime are the real ones and any broken
// rule is the game's own. The row then has two things to prove: that no rule broke, and that the
// case it is named for came up.
TEST_P(ReplayTest, KeepsEveryRule) {
    const ReplayCase& row = GetParam();
    const GameOutcome outcome = GamePlayer().play(row.script);
    // The message is built only when the expectation fails, that is when broken holds a value, so
    // the dereference never meets an empty one.
    EXPECT_FALSE(outcome.broken) << "step " << outcome.step << ": " << *outcome.broken;
    // One count is enough, even for a row that injects several events. A change of timing that
    // makes the game miss its case altogether fails here instead of passing unnoticed.
    if (row.reaches != nullptr) {
        EXPECT_GT(outcome.tally.*row.reaches, 0u) << "the game never reached its case";
    }
}

// Ask 6 over bid 5: a spread of exactly 1, for as long as these values are drawn.
constexpr float askOf6 = 176602.0f / 16777216.0f;
// A draw of 0 gives the lowest price, 0 × 95 + 5 = 5. For the ask, 176602 × 95 = 16777190, just
// short of 16777216, so the price is 5.9999985 and rounds to 6.0000 at four decimals. The spread
// is then exactly 1, the value that leaves both frames as they were.
constexpr float bidOf5 = 0.0f;

// AtPump names a handler, which of its dispatches, and which pump inside it; these steps stand
// ahead of the clicks and advances that lead there, so that they are waiting when the pump comes.
// ScriptedRandom likewise stands just before the Advance that draws its values, and is repeated
// for the next quotes. The cash and inventory rows put an Advance between deals because a
// completed deal consumes its quote. Their boxes set the size of a deal: 341,5 gives 341.5 × 96 +
// 5 = 32789 units. The last two rows run for 61 s, past the 60 a game has.
INSTANTIATE_TEST_SUITE_P(
    Games, ReplayTest,
    ::testing::Values(
        ReplayCase{"a Sell inside a Sell's first pump, and a bid tick at its second",
                   {Decimal::point,
                    {AtPump{{Handler::click(cmdSell), 1, 1}, Event::click(cmdSell)},
                     AtPump{{Handler::click(cmdSell), 1, 2}, Event::tick(tmrBid)}, Click{Command3},
                     Advance{2100ms}, Click{cmdSell}, Advance{5000ms}}},
                   &PlayTally::injectionsMet},
        ReplayCase{"Buy and Stop at every pump of one ask tick",
                   {Decimal::point,
                    {AtPump{{Handler::tick(tmrAsk), 2, 1}, Event::click(cmdBuy)},
                     AtPump{{Handler::tick(tmrAsk), 2, 3}, Event::click(cmdBuy)},
                     AtPump{{Handler::tick(tmrAsk), 2, 5}, Event::click(cmdBuy)},
                     AtPump{{Handler::tick(tmrAsk), 2, 6}, Event::click(Command2)},
                     AtPump{{Handler::tick(tmrAsk), 2, 8}, Event::click(cmdBuy)}, Click{Command3},
                     Advance{6000ms}, Click{Command3}, Advance{3000ms}}},
                   &PlayTally::injectionsMet},
        ReplayCase{"Alt+S held for 20 s nests Sells up to the bound, and no further",
                   {Decimal::point, {Click{Command3}, Stream{cmdSell, 'S', 40ms, 20000ms}}},
                   &PlayTally::pumpsAtTheBound},
        ReplayCase{"Exit at the fifth pump of an ask tick",
                   {Decimal::point,
                    {AtPump{{Handler::tick(tmrAsk), 1, 5}, Event::click(Command1)}, Click{Command3},
                     Advance{3000ms}, Click{cmdBuy}}},
                   &PlayTally::programEnds},
        ReplayCase{"a close at the Sell's first pump",
                   {Decimal::comma,
                    {AtPump{{Handler::click(cmdSell), 1, 1}, Event::close()}, Click{Command3},
                     Advance{2100ms}, Click{cmdSell}, Advance{1000ms}}},
                   &PlayTally::programEnds},
        ReplayCase{"units too many for any deal to have a value",
                   {Decimal::point,
                    {Type{txtAsk, "10000000000000"}, Type{txtBid, "-9000000000000"},
                     Click{Command3}, Advance{2100ms}, Click{cmdBuy}, Click{cmdSell},
                     Advance{2000ms}, Click{cmdBuy}, Click{cmdSell}}},
                   &PlayTally::dealsRefused},
        ReplayCase{"cash pushed up to the edge of its range",
                   {Decimal::point,
                    {Type{txtAsk, "90000000000"}, Click{Command3}, Advance{2100ms}, Click{cmdBuy},
                     Advance{2000ms}, Click{cmdBuy}, Advance{2000ms}, Click{cmdBuy},
                     Advance{2000ms}, Click{cmdBuy}, Advance{2000ms}, Click{cmdBuy}}},
                   &PlayTally::dealsRefused},
        ReplayCase{"inventory driven past both ends of the counter range",
                   {Decimal::comma,
                    {Type{txtAsk, "341,5"}, Type{txtBid, "341,5"}, Click{Command3}, Advance{2100ms},
                     Click{cmdBuy}, Advance{2000ms}, Click{cmdBuy}, Advance{2000ms}, Click{cmdSell},
                     Advance{2000ms}, Click{cmdSell}, Advance{2000ms}, Click{cmdSell},
                     Advance{2000ms}, Click{cmdSell}}},
                   &PlayTally::inventoryKept},
        ReplayCase{"spreads of exactly 1, then deals on them",
                   {Decimal::point,
                    {Click{Command3}, ScriptedRandom{{askOf6, bidOf5, bidOf5}}, Advance{2100ms},
                     Click{cmdBuy}, ScriptedRandom{{askOf6, bidOf5, bidOf5}}, Advance{2000ms},
                     Click{cmdSell}}},
                   &PlayTally::spreadsOfOne},
        ReplayCase{"unit boxes edited to text of every kind while the ticks read them",
                   {Decimal::point,
                    {AtPump{{Handler::tick(tmrAsk), 1, 2}, Event::edit(txtAsk, "inf")},
                     AtPump{{Handler::tick(tmrAsk), 2, 6}, Event::edit(txtBid, "nan")},
                     AtPump{{Handler::tick(tmrBid), 2, 2}, Event::edit(txtBid, "")},
                     Click{Command3}, Advance{2100ms}, Type{txtAsk, std::string(3000, '9')},
                     Advance{2000ms}, Click{cmdBuy}, Type{txtAsk, "0,5"}, Advance{2000ms},
                     Click{cmdSell}, Type{txtAsk, "ten"}, Advance{2000ms}, Click{cmdBuy}}},
                   &PlayTally::unusableReads},
        ReplayCase{
            "the bid tick dispatched first, the clock before the end of the game",
            {Decimal::point,
             {SameInstantOrder{{tmrBid, tmrAsk, tmrClock, tmrEndOfGame}}, Click{Command3},
              Advance{30000ms}, Click{cmdSell}, Click{cmdBuy}, Advance{31000ms}, Click{cmdBuy}}},
            &PlayTally::dealsSettled},
        ReplayCase{
            "a game never started runs out in the waiting state",
            {Decimal::point, {Click{cmdBuy}, Advance{59000ms}, Click{cmdSell}, Advance{2000ms}}},
            &PlayTally::dealsSettled}));

// A printed row must compile to the same step: each kind of step, and the texts that need care.
struct SourceCase {
    PlayStep step;
    // The exact text expected for the step alone, without the row around it, so a change in
    // spacing counts as a difference too.
    const char* source;
};

class ReplaySourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ReplaySourceTest, WritesTheStepAsTheSourceThatMakesIt) {
    const SourceCase& row = GetParam();
    // With a single step no comma follows it and no line is broken, so these rows check the step's
    // text and the frame, not how steps are joined.
    const std::string source = replaySource({Decimal::comma, {row.step}}, "a row");
    // The frame is spelled out here by hand rather than taken from the code under test; a change
    // to the layout in replaySource has to be repeated here.
    EXPECT_EQ(source, std::string("    {\"a row\",\n     {Decimal::comma,\n      {") + row.source +
                          "}}},\n");
}

// The quoted text ends in byte 0xff and the digit 9: \377 already has its three octal digits, so
// the 9 stays a character of its own. In the text with forty zeros, the comma keeps the first 0
// out of the long run. The last float, 1 - 1/16777216, is the largest below 1, where a rounded
// decimal could turn into 1 itself.
INSTANTIATE_TEST_SUITE_P(
    Steps, ReplaySourceTest,
    ::testing::Values(
        SourceCase{Advance{1234ms}, "Advance{1234ms}"}, SourceCase{Flush{}, "Flush{}"},
        SourceCase{Click{cmdSell}, "Click{cmdSell}"}, SourceCase{AccessKey{'B'}, "AccessKey{'B'}"},
        SourceCase{Close{}, "Close{}"},
        SourceCase{Type{txtAsk, "say \"1\\2\"\t\3779"},
                   "Type{txtAsk, \"say \\\"1\\\\2\\\"\\011\\3779\"}"},
        SourceCase{Type{txtBid, "0," + std::string(40, '0') + "1"},
                   "Type{txtBid, \"0,\" + std::string(40, '0') + \"1\"}"},
        SourceCase{Type{txtBid, ""}, "Type{txtBid, \"\"}"},
        SourceCase{SameInstantOrder{{tmrBid, tmrAsk, tmrEndOfGame, tmrClock}},
                   "SameInstantOrder{{tmrBid, tmrAsk, tmrEndOfGame, tmrClock}}"},
        SourceCase{AtPump{{Handler::click(cmdSell), 3, 2}, Event::edit(txtAsk, "inf")},
                   "AtPump{{Handler::click(cmdSell), 3, 2}, Event::edit(txtAsk, \"inf\")}"},
        SourceCase{AtPump{{Handler::tick(tmrAsk), 1, 9}, Event::tick(tmrEndOfGame)},
                   "AtPump{{Handler::tick(tmrAsk), 1, 9}, Event::tick(tmrEndOfGame)}"},
        SourceCase{ScriptedRandom{{0.0f, 0.03125f, 1.0f - 1.0f / 16777216.0f}},
                   "ScriptedRandom{{0x0p+0f, 0x1p-5f, 0x1.fffffep-1f}}"}));

}  // namespace
}  // namespace random_play
