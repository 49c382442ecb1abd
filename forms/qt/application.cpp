#include "forms/qt/application.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <optional>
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

// How many presses of one button may wait at once before the next one merges into them (the
// contract in forms/sim/runtime.h).
constexpr std::size_t clicksWaitingAtMost = 2;
constexpr std::size_t repeatsWaitingAtMost = 1;
constexpr std::size_t singlesWaitingAtMost = std::numeric_limits<std::size_t>::max();

}  // namespace

Application::Application(int& argc, char** argv, NoWindowSystemHandler onNoWindowSystem)
    : windowSystemGuard_(onNoWindowSystem), qtApplication_(argc, argv) {
    windowSystemGuard_.release();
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
    waiting_.clear();
    fontWarmUp_.wait();
    window_ = std::make_unique<FormWindow>(form.layout());
    FormWindow* window = window_.get();
    QObject::connect(window, &FormWindow::clicked, window,
                     [this](ControlId button) { pressButton(button, clicksWaitingAtMost); });
    QObject::connect(
        window, &FormWindow::accessKeyPressed, window, [this](ControlId button, bool autoRepeat) {
            pressButton(button, autoRepeat ? repeatsWaitingAtMost : singlesWaitingAtMost);
        });
    QObject::connect(window, &FormWindow::edited, window,
                     [this](ControlId textBox) { post(Waiting::Kind::Edit, textBox); });
    QObject::connect(window, &FormWindow::closing, window, [this] { finish(); });

    const Clock::time_point created = Clock::now();
    timers_.clear();
    for (const TimerRow& row : form.layout().timers) {
        const std::chrono::milliseconds interval{row.intervalMs};
        timers_.push_back({interval, created + interval, row.enabledAtCreation});
    }
    wake_.setSingleShot(true);
    // The default coarse type may fire up to 5 % early and rounds long intervals to whole
    // seconds; the game's clock and its end must keep their exact periods.
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, window, [this] { serve(); });

    serving_ = true;
    dispatch([this] { form_->load(); });
    serving_ = false;
    if (ended_) {
        return;
    }
    // The focus chain runs in tab-index order, so the window gives the focus to the control with
    // the lowest tab index as it becomes active.
    window_->show();
    rearmWake();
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
    wake_.stop();
    window_->hide();
    if (inEventLoop_) {
        QApplication::exit(0);
    }
}

void Application::post(Waiting::Kind kind, ControlId control) {
    if (ended_) {
        return;
    }
    waiting_.push_back({kind, control, nextSequence_++});
    serve();
}

void Application::pressButton(ControlId button, std::size_t mostWaiting) {
    const auto waiting =
        std::count_if(waiting_.begin(), waiting_.end(), [button](const Waiting& w) {
            return w.kind == Waiting::Kind::Click && w.control == button;
        });
    if (static_cast<std::size_t>(waiting) >= mostWaiting) {
        return;
    }
    post(Waiting::Kind::Click, button);
}

void Application::serve() {
    if (serving_ || ended_ || form_ == nullptr) {
        return;
    }
    serving_ = true;
    // What else Qt holds joins the queue first, so a backlog of repeats merges before any runs.
    QCoreApplication::processEvents();
    runRound();
    serving_ = false;
    rearmWake();
}

void Application::runRound() {
    const Clock::time_point roundStart = Clock::now();
    const std::uint64_t round = ++roundSerial_;
    const std::uint64_t postedBefore = nextSequence_;
    while (!ended_) {
        const std::size_t index = nextDueTick(roundStart, round);
        if (index == timers_.size()) {
            break;
        }
        Timer& timer = timers_[index];
        timer.takenInRound = round;
        timer.due += timer.interval;
        if (timer.due < roundStart) {
            timer.due = roundStart + timer.interval;
        }
        if (timer.running > 0) {
            continue;
        }
        ++timer.running;
        dispatch([this, index] { form_->tick(TimerId{index}); });
        --timers_[index].running;
    }
    while (!ended_ && !waiting_.empty() && waiting_.front().sequence < postedBefore) {
        const Waiting event = waiting_.front();
        waiting_.pop_front();
        if (event.kind == Waiting::Kind::Click) {
            dispatch([this, &event] { form_->click(event.control); });
        } else {
            dispatch([this, &event] { form_->changed(event.control); });
        }
    }
}

std::size_t Application::nextDueTick(Clock::time_point roundStart, std::uint64_t round) const {
    std::size_t next = timers_.size();
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const Timer& timer = timers_[i];
        if (!timer.enabled || timer.due > roundStart || timer.takenInRound == round) {
            continue;
        }
        // Ticks due at one instant go in the order of the timer rows.
        if (next == timers_.size() || timer.due < timers_[next].due) {
            next = i;
        }
    }
    return next;
}

void Application::rearmWake() {
    if (ended_) {
        return;
    }
    if (!waiting_.empty()) {
        wake_.start(0);
        return;
    }
    std::optional<Clock::time_point> soonest;
    for (const Timer& timer : timers_) {
        if (timer.enabled && (!soonest || timer.due < *soonest)) {
            soonest = timer.due;
        }
    }
    if (!soonest) {
        wake_.stop();
        return;
    }
    // Rounded up: a wake before the due instant would find nothing due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*soonest - Clock::now());
    wake_.start(std::max(wait, std::chrono::milliseconds{0}));
}

void Application::setText(ControlId control, std::string_view text) {
    const QString newText = toQString(text);
    window_->accessibleTexts()->textWritten(control, text);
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
    Timer& state = timers_.at(timer.index);
    if (state.enabled == enabled) {
        return;
    }
    state.enabled = enabled;
    if (enabled) {
        state.due = Clock::now() + state.interval;
    }
    window_->timerSwitched(timer);
    if (!serving_) {
        rearmWake();
    }
}

void Application::pump() {
    if (ended_) {
        throw ProgramEnded();
    }
    QCoreApplication::processEvents();
    if (!ended_ && pumpsDispatching_ < pumpNestingLimit) {
        ++pumpsDispatching_;
        runRound();
        --pumpsDispatching_;
    }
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
