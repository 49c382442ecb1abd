/*
 * Passes the player's actions straight to a simulated runtime that each driver owns, so a new
 * driver starts from a new clock and queue.
 */
#include "tests/contract/sim_driver.h"

#include "forms/sim/runtime.h"

namespace contract {

namespace {

// The virtual clock: the player's events wait in its queue, and waiting is advancing the clock.
class SimDriver final : public Driver {
public:
    forms::Runtime& runtime() override { return sim_; }
    void start(forms::Form& form) override { sim_.start(form); }
    void click(forms::ControlId button) override { sim_.click(button); }
    // The repeat flag is dropped: a held key's repeats count as ordinary presses here.
    void accessKey(char letter, bool) override { sim_.pressAccessKey(letter); }
    void edit(forms::ControlId textBox, const std::string& text) override {
        sim_.type(textBox, text);
    }
    void closeWindow() override { sim_.closeWindow(); }
    void round() override { sim_.flush(); }
    // Serves what already waits, then moves the clock 1 ms at a time, testing done() before the
    // limit. A limit of 0 still gives one flush and one test. Once the program has ended it gives
    // up early.
    bool roundsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
        const std::chrono::milliseconds until = sim_.now() + limit;
        sim_.flush();
        while (!done()) {
            if (sim_.ended() || sim_.now() >= until) {
                return false;
            }
            sim_.advance(std::chrono::milliseconds{1});
        }
        return true;
    }
    std::chrono::milliseconds now() override { return sim_.now(); }
    bool ended() override { return sim_.ended(); }
    bool windowShown() override { return sim_.shown() && !sim_.ended(); }

private:
    forms::sim::Runtime sim_;
};

}  // namespace

std::unique_ptr<Driver> makeSimDriver() {
    return std::make_unique<SimDriver>();
}

}  // namespace contract
