#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace forms::qt {

// Called with one line saying why no window can be made; must not return.
using NoWindowSystemHandler = void (*)(const std::string& reason);

// Stands guard while the QApplication connects to the window system. Where no platform plugin
// can start (no display, or none that Qt can reach), Qt prints a page of advice and aborts; under
// the guard that end is a call of the handler instead. Qt's other messages meanwhile are held and
// passed on, in order, when the guard is released.
class WindowSystemGuard {
public:
    // A null handler leaves Qt's own end as it is.
    explicit WindowSystemGuard(NoWindowSystemHandler onNoWindowSystem);
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;

    void release();

private:
    struct HeldMessage {
        QtMsgType type;
        std::string category;
        QString text;
    };
    static void receive(QtMsgType type, const QMessageLogContext& context, const QString& text);
    std::string reason() const;

    NoWindowSystemHandler onNoWindowSystem_;
    QtMessageHandler previous_ = nullptr;
    std::vector<HeldMessage> held_;
    bool guarding_ = false;
};

}  // namespace forms::qt
