/*
 * Plays the player on a real Qt window. Each action is wrapped in a function and posted to Qt's
 * event queue, so it takes effect only when a round, a wait or a pump processes events. The widget
 * is looked up when the action is made, so the form must have been started first.
 */
#include "tests/contract/qt_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cctype>
#include <functional>

#include "forms/qt/form_window.h"
#include "tests/support/qt_test_runtime.h"

namespace contract {

namespace {

// The desktop: the player's events wait in Qt's own queue, as the window system's do, until the
// loop's next processEvents takes them in.
class QtDriver final : public Driver {
public:
    forms::Runtime& runtime() override { return app_; }
    void start(forms::Form& form) override { app_.start(form); }
    void click(forms::ControlId button) override {
        auto* widget = static_cast<QAbstractButton*>(app_.widget(button));
        arrive(widget, [widget] { widget->click(); });
    }
    void accessKey(char letter, bool repeated) override {
        QWidget* window = app_.window();
        // For 'G' the offset from 'A' is 6, which gives Qt::Key_G; the text sent along is the
        // lower-case "g".
        const auto key = static_cast<Qt::Key>(Qt::Key_A + (std::toupper(letter) - 'A'));
        const QString text(QChar::fromLatin1(static_cast<char>(std::tolower(letter))));
        arrive(window, [window, key, text, repeated] {
            // Qt matches access keys in the active window only; the player's window has the focus.
            if (!window->isActiveWindow()) {
                QApplication::setActiveWindow(window);
            }
            QTest::simulateEvent(window, true, key, Qt::AltModifier, text, repeated);
            QTest::simulateEvent(window, false, key, Qt::AltModifier, text, repeated);
        });
    }
    void edit(forms::ControlId textBox, const std::string& text) override {
        auto* box = static_cast<QLineEdit*>(app_.widget(textBox));
        arrive(box, [box, text = QString::fromStdString(text)] {
            // With everything selected, insert() replaces the old text: "105" edited to "10" reads
            // "10", not both joined.
            box->selectAll();
            box->insert(text);
        });
    }
    void closeWindow() override {
        QWidget* window = app_.window();
        arrive(window, [window] { window->close(); });
    }
    void round() override { QCoreApplication::processEvents(); }
    bool roundsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
        return QTest::qWaitFor(done, static_cast<int>(limit.count()));
    }
    std::chrono::milliseconds now() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    bool ended() override { return app_.ended(); }
    bool windowShown() override { return app_.window()->isVisible(); }

private:
    // Posts even from the same thread, where a direct call would run the event inside the handler
    // that made it. If the target is destroyed first, Qt drops the call.
    static void arrive(QObject* target, std::function<void()> event) {
        QMetaObject::invokeMethod(target, std::move(event), Qt::QueuedConnection);
    }

    // A reference to the shared runtime, which outlives this driver: a new driver does not mean a
    // new runtime.
    forms::qt::Runtime& app_ = testRuntime();
};

}  // namespace

std::unique_ptr<Driver> makeQtDriver() {
    return std::make_unique<QtDriver>();
}

}  // namespace contract
