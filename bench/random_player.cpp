/*
 * Plays through the runtime's public calls alone: click, type and advance. Steps, moves and texts
 * all come from the one generator, so adding, dropping or reordering a draw changes the game that
 * a seed gives.
 */
#include "bench/random_player.h"

#include <array>
#include <chrono>
#include <string_view>

#include "window/layout.h"

namespace bench {

namespace {
using std::chrono::milliseconds;
using namespace korvo::control;

// Past the end-of-game tick at 60 s, so the game's close is part of every run.
constexpr milliseconds gameLength{60'500};
constexpr std::array<std::string_view, 8> unitTexts{"10", "5", "1", "25", "0", "x", "", " 3"};
}  // namespace

int RandomPlayer::play(forms::sim::Runtime& sim) {
    std::uniform_int_distribution<int> step(100, 900);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> unitText(0, unitTexts.size() - 1);

    sim.click(Command3);
    sim.flush();
    int moves = 1;
    while (sim.now() < gameLength && !sim.ended()) {
        // The loop tests the time before stepping, so a step of 900 ms from 60,400 ends at 61,300.
        sim.advance(milliseconds{step(moves_)});
        const int move = percent(moves_);
        if (move < 35) {
            sim.click(cmdBuy);
        } else if (move < 70) {
            sim.click(cmdSell);
        } else if (move < 80) {
            sim.type(txtAsk, unitTexts[unitText(moves_)]);
        } else if (move < 90) {
            sim.type(txtBid, unitTexts[unitText(moves_)]);
        } else {
            // One step in ten on average, 90 to 99, only lets time pass and is not counted.
            continue;
        }
        ++moves;
    }
    sim.runUntilIdle();
    return moves;
}

}  // namespace bench
