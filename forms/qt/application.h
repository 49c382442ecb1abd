#pragma once

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <memory>

#include "forms/qt/font_warm_up.h"
#include "forms/random_source.h"
#include "forms/runtime.h"

namespace forms::qt {

class FormWindow;

// The runtime players run: the one QApplication, the form's window built from its layout table,
// and the rules by which Qt's events reach the form.
//
// Every call Qt makes into the form (a click, a timer's timeout, an edit, a close) passes one
// boundary. There ProgramEnded is caught, so it never crosses a Qt frame; the end is recorded, the
// window hidden and the event loop left. After the end the boundary runs nothing. A pump that
// dispatched the end, or a close of the window, throws ProgramEnded again once processEvents
// returns, so the handler that pumped runs none of its remaining steps.
class Application final : public Runtime {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Starts the form and runs the event loop until the program ends. Returns 0 on an end by
    // End or by a close of the window.
    int run(Form& form);

    // Builds the form's window (starting the timers its table marks enabled), runs Form::load and
    // shows the window, unless load ended the program. Does not enter the event loop: tests drive
    // it with processEvents. A second start replaces the first form's window.
    void start(Form& form);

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
    // Runs one call into the form from a Qt frame; noexcept, so that any other exception ends
    // the process here instead of unwinding through Qt.
    template <typename Handler>
    void dispatch(Handler&& handler) noexcept;
    void finish();

    // Made before the QApplication, so that the two load side by side.
    FontWarmUp fontWarmUp_;
    QApplication qtApplication_;
    Form* form_ = nullptr;
    std::unique_ptr<FormWindow> window_;
    bool ended_ = false;
    bool inEventLoop_ = false;
    RandomSource random_;
    std::uint64_t lastSeed_ = 0;
};

}  // namespace forms::qt
