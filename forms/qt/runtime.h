#pragma once

#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string_view>

#include "forms/event_loop.h"
#include "forms/qt/font_warm_up.h"
#include "forms/qt/window_system_guard.h"

namespace forms::qt {

class FormWindow;

// How the program names itself to the desktop.
struct ProgramNames {
    // Its launcher entry's name without ".desktop", by which the desktop matches the window to
    // the entry (the app id on Wayland).
    std::string_view desktopFileName;
    // Its icon's name in the hicolor theme; where none is installed, the copies the program
    // builds in under :/icons/SIZExSIZE/NAME.png (see windowIcon()).
    std::string_view iconName;
};

// The runtime players run: the one QApplication and the form's window built from its layout
// table, as the platform under the event loop (forms/event_loop.h). What is Qt's own:
//
// - Qt's loop runs no handler itself. The window's clicks, access keys and edits go to the event
//   loop's queue, and one precise QTimer wakes Qt's loop when the soonest tick falls due or at
//   once while events wait; each wake runs one round. Qt's dispatch would serve a backlog of key
//   presses before the timers that fell due (its window-system events are all sent in one go);
//   the loop's queue puts the order back.
// - A round or a pump takes in what Qt holds with processEvents, which only queues and paints;
//   a handler's return to the loop paints what it wrote, so that a tick's repaint never waits
//   behind the next handler's pause.
// - Qt reads the X connection until it finds it empty, so under a flood of input one
//   processEvents can last as long as the flood does, and then delivers Qt's own queue of key
//   and button events at once. Every event off the connection, and every key and button event
//   as Qt delivers it, lets the loop run the ticks due amid a take-in that a round follows, or
//   amid Qt's own loop; a pump in those ticks takes nothing in, and a pump at the nesting bound
//   leaves the player's input in Qt's queue.
// - A close of the window, by the player or by another client destroying it, ends the program at
//   the processEvents that meets it; the pump that made that call then throws ProgramEnded.
// - The window's icon is read after its first paint, the first time Qt's loop waits for work
//   outside a round, so that it stands neither before the first text nor inside a handler.
// - At the end the window is hidden and Qt's loop left; ProgramEnded never crosses a Qt frame,
//   and any other exception out of a handler ends the process where the loop called the form.
class Runtime final : private EventLoop::Platform, public EventLoop {
public:
    // The names must outlive the runtime. Where no window system can be reached, calls
    // onNoWindowSystem (which must not return) in place of Qt's abort; without one, Qt's abort
    // stands.
    Runtime(int& argc, char** argv, const ProgramNames& names,
            NoWindowSystemHandler onNoWindowSystem = nullptr);
    ~Runtime() override;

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

    FormWindow* window() const { return window_.get(); }
    QWidget* widget(ControlId control) const;

private:
    Instant clockNow() const override;
    void takeIn() override;
    void sleep(std::chrono::milliseconds duration) override;
    void showText(ControlId control, std::string_view text) override;
    void showBackColour(ControlId control, BgrColour colour) override;
    void showInputProblem(ControlId textBox, std::string_view reason) override;
    void showDescription(ControlId control, std::string_view description) override;
    Voice& voice() override;
    void returnedToLoop() override;
    void workChanged() override;
    void windowDown() override;

    // Runs a round from Qt's loop, unless one is running already.
    void serve() noexcept;
    // An event has come off the X connection, amid Qt's reading of it.
    void eventArriving() noexcept;
    void rearmWake();
    // The window has painted: its icon follows once Qt's loop waits, outside every round.
    void giveIconWhenIdle();

    // Made before the QApplication, so that the two load side by side.
    FontWarmUp fontWarmUp_;
    WindowSystemGuard windowSystemGuard_;
    QApplication qtApplication_;
    std::unique_ptr<FormWindow> window_;
    // Fires when the soonest tick falls due, or at once while player's events wait.
    QTimer wake_;
    QString iconName_;
    // Read once, at the first window's first wait after its paint.
    QIcon icon_;
    QMetaObject::Connection iconWait_;
    // A round that Qt's loop started (or load) is running, with the handlers it runs.
    bool serving_ = false;
    // Inside takeIn's processEvents.
    bool takingIn_ = false;
    bool inEventLoop_ = false;
};

}  // namespace forms::qt
