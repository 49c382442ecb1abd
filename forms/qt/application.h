#pragma once

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "forms/qt/font_warm_up.h"
#include "forms/qt/window_system_guard.h"
#include "forms/random_source.h"
#include "forms/runtime.h"

namespace forms::qt {

class FormWindow;

// The runtime players run: the one QApplication, the form's window built from its layout table,
// and the rules by which Qt's events reach the form. It keeps the virtual-time runtime's contract
// (forms/sim/runtime.h) on Qt's loop:
//
// - Qt's loop runs no handler itself. The player's clicks, access keys and edits wait in the
//   runtime's own queue, and the form's timers are the runtime's own due instants on the steady
//   clock, with one precise QTimer to wake the loop. Qt's dispatch would serve a backlog of key
//   presses before the timers that fell due (its window-system events are all sent in one go), so
//   a held key would stop the clock; the runtime's queue puts the order back.
// - A round takes in what Qt holds (processEvents, which only queues and paints), then runs the
//   ticks due when it began, in order of due time, then the player's events that waited when it
//   began, in order. Each pump is one round; the loop runs one whenever something waits.
// - A pump made while pumpNestingLimit pumps are dispatching takes in and paints but dispatches
//   nothing. A tick met at a pump inside its own timer's dispatch is skipped, as in Qt.
// - An auto-repeated press of an access key that arrives while a press of its button waits, or a
//   click that arrives while two clicks of its button wait, is merged into the waiting ones.
//
// Every call into the form passes one boundary. There ProgramEnded is caught, so it never
// crosses a Qt frame; the end is recorded, the window hidden and the event loop left. After the
// end the boundary runs nothing. A pump that dispatched the end, or a close of the window (by
// the player, or its destruction by another client), throws ProgramEnded again once
// processEvents returns, so the handler that pumped runs none of its remaining steps.
class Application final : public Runtime {
public:
    // Where no window system can be reached, calls onNoWindowSystem (which must not return) in
    // place of Qt's abort; without one, Qt's abort stands.
    Application(int& argc, char** argv, NoWindowSystemHandler onNoWindowSystem = nullptr);
    ~Application() override;

    // Starts the form and runs the event loop until the program ends. Returns 0 on an end by
    // End or by a close of the window.
    int run(Form& form);

    // Builds the form's window (starting the timers its table marks enabled), runs Form::load and
    // shows the window, unless load ended the program. Does not enter the event loop: tests drive
    // it with processEvents. A second start replaces the first form's window.
    void start(Form& form);

    // Returns once the font configuration that began loading with the application is loaded.
    // That loading reads the environment on a thread of its own, so a program that changes its
    // environment waits for it first.
    void waitForFontConfiguration() { fontWarmUp_.wait(); }

    bool hasEnded() const { return ended_; }
    FormWindow* window() const { return window_.get(); }
    QWidget* widget(ControlId control) const;

    void setText(ControlId control, std::string_view text) override;
    std::string text(ControlId control) const override;
    void setBackColour(ControlId control, BgrColour colour) override;
    void setInputProblem(ControlId textBox, std::string_view reason) override;
    void setTimerEnabled(TimerId timer, bool enabled) override;
    void pump() override;
    void pause(std::chrono::milliseconds duration) override;
    [[noreturn]] void end() override;
    void reseedRandom() override;
    float nextRandom() override;

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        std::chrono::milliseconds interval;
        Clock::time_point due;
        bool enabled = false;
        int running = 0;  // dispatches of this timer's tick on the stack
        std::uint64_t takenInRound = 0;
    };
    struct Waiting {
        enum class Kind : std::uint8_t { Click, Edit };
        Kind kind;
        ControlId control;
        std::uint64_t sequence;
    };

    void post(Waiting::Kind kind, ControlId control);
    void pressButton(ControlId button, std::size_t mostWaiting);
    // Runs a round from Qt's loop, unless one is running already.
    void serve();
    void runRound();
    std::size_t nextDueTick(Clock::time_point roundStart, std::uint64_t round) const;
    void rearmWake();
    // Runs one call into the form; noexcept, so that any other exception ends the process here
    // instead of unwinding through Qt.
    template <typename Handler>
    void dispatch(Handler&& handler) noexcept;
    void finish();

    // Made before the QApplication, so that the two load side by side.
    FontWarmUp fontWarmUp_;
    WindowSystemGuard windowSystemGuard_;
    QApplication qtApplication_;
    Form* form_ = nullptr;
    std::unique_ptr<FormWindow> window_;
    std::vector<Timer> timers_;
    std::deque<Waiting> waiting_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t roundSerial_ = 0;
    int pumpsDispatching_ = 0;
    // A round that Qt's loop started (or load) is running, with the handlers it runs.
    bool serving_ = false;
    // Fires when the soonest tick falls due, or at once while player's events wait.
    QTimer wake_;
    bool ended_ = false;
    bool inEventLoop_ = false;
    RandomSource random_;
    std::uint64_t lastSeed_ = 0;
};

}  // namespace forms::qt
