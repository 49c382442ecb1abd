#pragma once

#include <cstdint>
#include <random>

#include "forms/sim/runtime.h"

namespace bench {

// Plays one whole game on a started virtual-time runtime the way a restless player would: a
// click on Start, then sixty virtual seconds and a little more in random steps of 100 to 900 ms,
// with a random move after each step (mostly deals, sometimes an edit of a unit box). The same
// seed gives the same game.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : moves_(seed) {}

    // Returns how many moves were made.
    int play(forms::sim::Runtime& sim);

private:
    std::minstd_rand moves_;
};

}  // namespace bench
