#pragma once

#include <functional>
#include <string>

#include "tests/random_play/game_player.h"
#include "tests/random_play/play_step.h"

namespace random_play {

using Play = std::function<GameOutcome(const PlayScript&)>;

// A shorter script that still breaks the same rule as failing (which must break one) when
// played by play: steps are left out, in halves, then quarters, down to single steps, for as
// long as the rule still breaks.
PlayScript shrink(const PlayScript& failing, const Play& play);

// The rule's name: the text of a broken rule up to its colon.
std::string ruleOf(const std::string& broken);

}  // namespace random_play
