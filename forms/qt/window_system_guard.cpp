/*
 * Between construction and release this code takes the place of Qt's message handler: ordinary
 * messages are queued, and a fatal one calls the supplied handler with a reason picked from that
 * queue. The static receive reaches the guard through activeGuard, so one guard at a time can be
 * in force. Release puts the former handler back and replays the queue to it; the destructor calls
 * it, and a second call does nothing.
 */
#include "forms/qt/window_system_guard.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace forms::qt {

namespace {

// Qt's message handler is a plain function: it finds the one guard through here.
WindowSystemGuard* activeGuard = nullptr;

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

WindowSystemGuard::WindowSystemGuard(NoWindowSystemHandler onNoWindowSystem,
                                     std::function<void()> finish)
    : onNoWindowSystem_(onNoWindowSystem), finish_(std::move(finish)) {
    // A guard turned away here keeps guarding_ false, so its release leaves the one already in
    // force alone.
    if (onNoWindowSystem_ == nullptr || activeGuard != nullptr) {
        return;
    }
    activeGuard = this;
    guarding_ = true;
    previous_ = qInstallMessageHandler(&WindowSystemGuard::receive);
}

WindowSystemGuard::~WindowSystemGuard() {
    release();
}

void WindowSystemGuard::release() {
    if (!guarding_) {
        return;
    }
    // The former handler goes back before the replay: qt_message_output calls whichever handler is
    // installed, and receive would dereference activeGuard, which is null by then.
    guarding_ = false;
    activeGuard = nullptr;
    qInstallMessageHandler(previous_);
    for (const HeldMessage& message : held_) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    held_.clear();
}

void WindowSystemGuard::receive(QtMsgType type, const QMessageLogContext& context,
                                const QString& text) {
    WindowSystemGuard& guard = *activeGuard;
    if (type == QtFatalMsg) {
        const std::string reason = guard.reason();
        if (guard.finish_) {
            guard.finish_();
        }
        guard.onNoWindowSystem_(reason);
    }
    // A std::string cannot be built from a null pointer, so a message without a category is kept
    // under an empty one.
    guard.held_.push_back({type, context.category != nullptr ? context.category : "", text});
}

std::string WindowSystemGuard::reason() const {
    // A variable set to nothing counts as unset. With QT_QPA_PLATFORM=offscreen and no DISPLAY the
    // reason comes from the held messages instead.
    const bool platformChosen = isSet("QT_QPA_PLATFORM") || isSet("WAYLAND_DISPLAY");
    if (!platformChosen && !isSet("DISPLAY")) {
        return "no display to open a window on: DISPLAY and WAYLAND_DISPLAY are not set";
    }
    // What the platform plugins said first is the cause, such as "could not connect to display
    // :9"; what follows is Qt giving up.
    for (const HeldMessage& message : held_) {
        if (std::string_view(message.category).starts_with("qt.qpa")) {
            return "cannot open a window: " + message.text.toStdString();
        }
    }
    return "cannot open a window: no window system that Qt can reach";
}

}  // namespace forms::qt
