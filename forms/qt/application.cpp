#include "forms/qt/application.h"

#include <QString>
#include <algorithm>
#include <thread>

#include "forms/qt/conversions.h"
#include "forms/qt/form_window.h"
#include "forms/qt/window_icon.h"

namespace forms::qt {

namespace {

std::uint64_t clockNanoseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
}

}  // namespace

Application::Application(int& argc, char** argv) : qtApplication_(argc, argv) {
    // Closing the window is the program's End, which leaves the loop itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop matches the window to its launcher entry by this name (the app id on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("korvo"));
    // Reading the icon costs about a millisecond: it follows the window's map instead of delaying
    // it, and a task bar takes it up as it comes.
    QMetaObject::invokeMethod(
        &qtApplication_, [] { QApplication::setWindowIcon(windowIcon()); }, Qt::QueuedConnection);
    reseedRandom();
}

Application::~Application() = default;

int Application::run(Form& form) {
    start(form);
    if (ended_) {
        return 0;
    }
    inEventLoop_ = true;
    const int result = QApplication::exec();
    inEventLoop_ = false;
    return result;
}

void Application::start(Form& form) {
    window_.reset();
    form_ = &form;
    ended_ = false;
    fontWarmUp_.wait();
    window_ = std::make_unique<FormWindow>(form.layout());
    QObject::connect(window_.get(), &FormWindow::clicked, window_.get(), [this](ControlId button) {
        dispatch([this, button] { form_->click(button); });
    });
    QObject::connect(window_.get(), &FormWindow::edited, window_.get(), [this](ControlId textBox) {
        dispatch([this, textBox] { form_->changed(textBox); });
    });
    QObject::connect(window_.get(), &FormWindow::timedOut, window_.get(),
                     [this](TimerId timer) { dispatch([this, timer] { form_->tick(timer); }); });
    QObject::connect(window_.get(), &FormWindow::closing, window_.get(), [this] { finish(); });

    dispatch([this] { form_->load(); });
    if (ended_) {
        return;
    }
    // The focus chain runs in tab-index order, so the window gives the focus to the control with
    // the lowest tab index as it becomes active.
    window_->show();
}

QWidget* Application::widget(ControlId control) const {
    return window_->control(control);
}

template <typename Handler>
void Application::dispatch(Handler&& handler) noexcept {
    if (ended_) {
        return;
    }
    try {
        handler();
    } catch (const ProgramEnded&) {
        finish();
    }
}

void Application::finish() {
    if (ended_) {
        return;
    }
    ended_ = true;
    window_->hide();
    if (inEventLoop_) {
        QApplication::exit(0);
    }
}

void Application::setText(ControlId control, std::string_view text) {
    const QString newText = toQString(text);
    window_->accessibleTexts()->textWritten(control, newText);
    if (window_->controlText(control) == newText) {
        return;
    }
    window_->setControlText(control, newText);
    if (window_->row(control).raisesChange) {
        form_->changed(control);
    }
}

std::string Application::text(ControlId control) const {
    return window_->controlText(control).toStdString();
}

void Application::setBackColour(ControlId control, BgrColour colour) {
    window_->setControlBackColour(control, colour);
}

void Application::setInputProblem(ControlId textBox, std::string_view reason) {
    window_->setInputProblem(textBox, toQString(reason));
}

void Application::setTimerEnabled(TimerId timer, bool enabled) {
    window_->setTimerEnabled(timer, enabled);
}

void Application::pump() {
    QCoreApplication::processEvents();
    if (ended_) {
        throw ProgramEnded();
    }
}

void Application::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void Application::end() {
    finish();
    throw ProgramEnded();
}

void Application::reseedRandom() {
    // Two reseeds within one tick of the clock still start different sequences.
    lastSeed_ = std::max(clockNanoseconds(), lastSeed_ + 1);
    random_.reseed(lastSeed_);
}

float Application::nextRandom() {
    return random_.next();
}

}  // namespace forms::qt
