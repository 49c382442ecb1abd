#pragma once

#include <string>
#include <string_view>

#include "tests/random_play/play_step.h"

namespace random_play {

// The script as C++ source: one row of the table in replay_test.cpp, named name, which replays
// the game step by step.
std::string replaySource(const PlayScript& script, std::string_view name);

}  // namespace random_play
