#pragma once

#include <cstdint>

#include "tests/random_play/play_step.h"

namespace random_play {

// Makes the script of one whole game from a seed, the same script for the same seed: clicks on
// all five buttons and their access keys, unit-box texts of every kind (numbers, negatives,
// decimals in either locale's form, empty text, words, huge values, "inf", "nan", long strings),
// either dispatch order of the ticks that fall due together, events injected at the pumps of
// the ticks and the Sell, and scripted random values that give the edge prices.
class ScriptMaker {
public:
    PlayScript make(std::uint64_t seed) const;
};

}  // namespace random_play
