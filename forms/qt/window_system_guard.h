#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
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
    // A null handler leaves Qt's own end as it is. Before the handler ends the program, finish
    // (where given) ends what the process still runs besides, such as a thread of its own.
    explicit WindowSystemGuard(NoWindowSystemHandler onNoWindowSystem,
                               std::function<void()> finish = {});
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
    std::function<void()> finish_;
    QtMessageHandler previous_ = nullptr;
    std::vector<HeldMessage> held_;
    bool guarding_ = false;
};

}  // namespace forms::qt
