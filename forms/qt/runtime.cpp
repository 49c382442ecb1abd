#include "forms/qt/runtime.h"

#include <malloc.h>

#include <QAbstractEventDispatcher>
#include <QString>
#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

#include "forms/qt/announcer.h"
#include "forms/qt/conversions.h"
#include "forms/qt/form_window.h"
#include "forms/qt/window_icon.h"

namespace forms::qt {

Runtime::Runtime(int& argc, char** argv, const ProgramNames& names,
                 NoWindowSystemHandler onNoWindowSystem)
    : EventLoop(static_cast<EventLoop::Platform&>(*this)),
      // The handler ends the process: the warm-up thread is joined first, as at any other end.
      windowSystemGuard_(onNoWindowSystem, [this] { fontWarmUp_.wait(); }),
      qtApplication_(argc, argv),
      iconName_(toQString(names.iconName)) {
    windowSystemGuard_.release();
    // Closing the window is the program's End, which leaves the loop itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop matches the window to its launcher entry by this name (the app id on Wayland).
    QGuiApplication::setDesktopFileName(toQString(names.desktopFileName));
    wake_.setSingleShot(true);
    // The default coarse type may fire up to 5 % early and rounds long intervals to whole
    // seconds; the game's clock and its end must keep their exact periods.
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, &qtApplication_, [this] { serve(); });
    reseedRandom();
}

Runtime::~Runtime() = default;

int Runtime::run(Form& form) {
    start(form);
    if (ended()) {
        return 0;
    }
    inEventLoop_ = true;
    const int result = QApplication::exec();
    inEventLoop_ = false;
    return result;
}

void Runtime::start(Form& form) {
    wake_.stop();
    window_.reset();
    fontWarmUp_.wait();
    window_ = std::make_unique<FormWindow>(form.layout());
    FormWindow* window = window_.get();
    QObject::connect(window, &FormWindow::clicked, window,
                     [this](ControlId button) { postClick(button); });
    QObject::connect(window, &FormWindow::accessKeyPressed, window,
                     [this](ControlId button) { postClick(button); });
    QObject::connect(window, &FormWindow::edited, window, [this](ControlId textBox) {
        postEdit(textBox, window_->controlText(textBox).toStdString());
    });
    QObject::connect(window, &FormWindow::closing, window, [this] { windowGone(); });
    window->setPressMerges(
        [this](ControlId button, std::size_t ahead) { return pressMerges(button, ahead); });
    window->setEventArriving([this] { eventArriving(); });
    QObject::connect(window, &FormWindow::firstPainted, window, [this] { giveIconWhenIdle(); });

    serving_ = true;
    try {
        begin(form);
    } catch (...) {
        serving_ = false;
        throw;
    }
    serving_ = false;
    if (ended()) {
        return;
    }
    // The focus chain runs in tab-index order, so the window gives the focus to the control with
    // the lowest tab index as it becomes active.
    window_->show();
    rearmWake();
}

QWidget* Runtime::widget(ControlId control) const {
    return window_->control(control);
}

EventLoop::Instant Runtime::clockNow() const {
    return std::chrono::steady_clock::now().time_since_epoch();
}

void Runtime::takeIn() {
    // Qt reads the X connection until it finds it empty, which a flood of input can keep from
    // happening for as long as it lasts: the ticks that fall due meanwhile run amid the reading
    // (eventArriving). A take-in that serves nothing leaves the player's input in Qt's queue, in
    // order, for the next one, so that it ends once the rest is read.
    const bool wasTakingIn = std::exchange(takingIn_, true);
    QCoreApplication::processEvents(takingInForNoRound() ? QEventLoop::ExcludeUserInputEvents
                                                         : QEventLoop::AllEvents);
    takingIn_ = wasTakingIn;
    if (window_) {
        window_->inputTakenIn();
    }
}

void Runtime::sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

void Runtime::showText(ControlId control, std::string_view text) {
    window_->setControlText(control, toQString(text));
}

void Runtime::showBackColour(ControlId control, BgrColour colour) {
    window_->setControlBackColour(control, colour);
}

void Runtime::showInputProblem(ControlId textBox, std::string_view reason) {
    window_->setInputProblem(textBox, toQString(reason));
}

void Runtime::showDescription(ControlId control, std::string_view description) {
    window_->accessibleTexts()->setDescription(control, description);
}

Voice& Runtime::voice() {
    return window_->accessibleTexts()->announcer();
}

void Runtime::returnedToLoop() {
    // Qt paints a window on an update request that it posts; sending it now paints the writes.
    QCoreApplication::sendPostedEvents(window_.get(), QEvent::UpdateRequest);
}

void Runtime::workChanged() {
    if (serving_) {
        return;
    }
    // A player's event that arrives while Qt's loop dispatches is served at once.
    if (eventsWaiting()) {
        serve();
    } else {
        rearmWake();
    }
}

void Runtime::windowDown() {
    wake_.stop();
    window_->hide();
    if (inEventLoop_) {
        QApplication::exit(0);
    }
}

void Runtime::serve() noexcept {
    if (serving_ || !accepting()) {
        return;
    }
    serving_ = true;
    // What else Qt holds joins the queue first, so a backlog of presses merges before any runs.
    takeIn();
    runRound();
    serving_ = false;
    rearmWake();
}

void Runtime::eventArriving() noexcept {
    if (takingIn_) {
        serveTicksAmidTakeIn();
        return;
    }
    if (serving_) {
        return;
    }
    // Qt's own loop reads the connection before it fires the wake: the ticks due run amid the
    // reading, as in a take-in, and the wake serves the rest once the reading ends. A round would
    // take in from here, and hand on what follows the event Qt is amid before that event.
    serving_ = true;
    const bool served = serveTicksAmidTakeIn();
    serving_ = false;
    if (served) {
        rearmWake();
    }
}

void Runtime::giveIconWhenIdle() {
    // Reading the icon costs about a millisecond (4 M instructions). It waits for the first paint,
    // so as not to stand between the map and the first text, and then for Qt's loop to wait for
    // work: a queued or timed call would run at whichever processEvents met it, inside a round,
    // between a handler and what that handler expects next. Only Qt's own loop waits (a pump does
    // not, a pause sleeps); serving_ keeps the read out of a loop that a handler runs itself.
    QObject::disconnect(iconWait_);
    iconWait_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                 &QAbstractEventDispatcher::aboutToBlock, window_.get(), [this] {
                                     if (serving_) {
                                         return;
                                     }
                                     QObject::disconnect(iconWait_);
                                     if (icon_.isNull()) {
                                         icon_ = windowIcon(iconName_);
                                     }
                                     window_->setWindowIcon(icon_);
                                     // Decoding the five images freed some 0.27 MiB of buffers
                                     // above what the paint left in the heap, where nothing
                                     // takes them again soon: hand their pages back.
                                     malloc_trim(0);
                                 });
}

void Runtime::rearmWake() {
    if (!accepting()) {
        return;
    }
    if (eventsWaiting()) {
        wake_.start(0);
        return;
    }
    const std::optional<Instant> soonest = soonestDue();
    if (!soonest) {
        wake_.stop();
        return;
    }
    // Rounded up: a wake before the due instant would find nothing due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*soonest - clockNow());
    wake_.start(std::max(wait, std::chrono::milliseconds{0}));
}

}  // namespace forms::qt
