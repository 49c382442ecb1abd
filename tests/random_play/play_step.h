#pragma once

// What a scripted game is made of: the player's moves and the test's hold on the virtual clock,
// in the order they are made. The step names read as the calls they stand for on the runtime,
// so a printed script is also the source of a test that replays it.

#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "forms/layout.h"
#include "forms/sim/event.h"
#include "forms/sim/runtime.h"

namespace random_play {

// Runs the event loop for a stretch of virtual time.
struct Advance {
    std::chrono::milliseconds duration;
};
// One round of the event loop at the current instant.
struct Flush {};
struct Click {
    forms::ControlId button;
};
// Alt with a letter.
struct AccessKey {
    char letter;
};
// The player replaces the text of a unit box.
struct Type {
    forms::ControlId textBox;
    std::string text;
};
struct Close {};
// A sustained stream for a stretch of virtual time: a press every `every`, by a click on the
// button, or by its access key held down (the first press single, the rest the keyboard's
// repeats). Presses fall due also while a handler pauses or pumps, as a real player's do.
struct Stream {
    forms::ControlId button;
    char accessKey = 0;  // 0: clicks
    std::chrono::milliseconds every;
    std::chrono::milliseconds lasting;
};
// Which of the timers that fall due at one instant is dispatched first.
struct SameInstantOrder {
    std::vector<forms::TimerId> order;
};
// An event that waits for a chosen pump inside a chosen handler.
struct AtPump {
    forms::sim::PumpPoint where;
    forms::sim::Event event;
};
// The next values of the random source.
struct ScriptedRandom {
    std::vector<float> values;
};

using PlayStep = std::variant<Advance, Flush, Click, AccessKey, Type, Close, Stream,
                              SameInstantOrder, AtPump, ScriptedRandom>;

// The locale a game runs in: a decimal point with en_US money, or a decimal comma with euros.
enum class Decimal { point, comma };

struct PlayScript {
    Decimal decimal = Decimal::point;
    std::vector<PlayStep> steps;
};

}  // namespace random_play
