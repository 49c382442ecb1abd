#pragma once

// What the contract suite needs of a backend: its runtime, and a player and a clock that act on
// it as the backend's own do. Every event the player makes waits for the loop's next take-in
// (a pump or a round), as a real player's does; a close ends the program there at the latest.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "forms/runtime.h"

namespace contract {

class Driver {
public:
    virtual ~Driver() = default;

    virtual forms::Runtime& runtime() = 0;
    // Builds the window, runs load() and shows the window; again for a new form.
    virtual void start(forms::Form& form) = 0;

    virtual void click(forms::ControlId button) = 0;
    // Alt with a letter; repeated when the keyboard repeats a held key.
    virtual void accessKey(char letter, bool repeated) = 0;
    // The player makes the text box hold text.
    virtual void edit(forms::ControlId textBox, const std::string& text) = 0;
    virtual void closeWindow() = 0;

    // One round of the loop.
    virtual void round() = 0;
    // Rounds on the backend's clock until done() holds or limit has passed; true if it held.
    virtual bool roundsUntil(const std::function<bool()>& done,
                             std::chrono::milliseconds limit) = 0;
    // The backend's clock, from an arbitrary origin.
    virtual std::chrono::milliseconds now() = 0;

    virtual bool ended() = 0;
    virtual bool windowShown() = 0;
};

using DriverMaker = std::unique_ptr<Driver> (*)();

}  // namespace contract
