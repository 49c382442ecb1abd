#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/runtime.h"
#include "market/locale.h"
#include "tests/random_play/play_step.h"
#include "tests/random_play/referee.h"
#include "window/game_window.h"

namespace random_play {

struct GameOutcome {
    // The first rule the game broke, and the step of the script during which; empty when it kept
    // every rule through the script, a minute of quiet and a fresh Start.
    std::optional<std::string> broken;
    std::size_t step = 0;
    PlayTally tally;
};

// Plays scripted games of frmKorvo on the virtual-time runtime under a referee. Each game gets a
// runtime and a window of its own; the player only holds the two locales, so one player may
// serve several threads.
class GamePlayer {
public:
    GamePlayer();

    // What tests of the referee put between the game and what the referee watches, made anew
    // for each game, to make the game misbehave: a runtime under the game's calls, a form over
    // its window.
    struct Interposers {
        std::function<std::unique_ptr<forms::Runtime>(forms::Runtime& watched)> runtime;
        std::function<std::unique_ptr<forms::Form>(korvo::frmKorvo& window)> form;
    };

    GameOutcome play(const PlayScript& script, const Interposers& interposers = {}) const;

    const market::Locale& locale(Decimal decimal) const;

private:
    struct Locales;
    const Locales& locales_;
};

}  // namespace random_play
