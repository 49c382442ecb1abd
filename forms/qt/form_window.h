#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointF>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "forms/layout.h"
#include "forms/qt/accessible_texts.h"

namespace forms::qt {

// The top-level window built from a layout table: every control as a child widget stacked in
// table order (later rows on top). It reports what the player does through its signals and
// leaves what that means to the runtime, which also keeps the table's timers.
class FormWindow final : public QWidget, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Creates every control.
    explicit FormWindow(const Layout& layout);

    QWidget* control(ControlId id) const;
    const ControlRow& row(ControlId id) const;
    const AccessibleTexts* accessibleTexts() const;
    AccessibleTexts* accessibleTexts();

    QString controlText(ControlId id) const;
    void setControlText(ControlId id, const QString& text);
    void setControlBackColour(ControlId id, BgrColour colour);
    void setInputProblem(ControlId textBox, const QString& reason);
    // Asked as a press of the mouse reaches a button, and as it comes off the X connection with
    // the presses of that button let through there and not yet arrived: true drops the press and
    // its release.
    void setPressMerges(std::function<bool(ControlId, std::size_t)> pressMerges);
    // Qt has delivered all it took off the connection: no press let through is still on its way.
    void inputTakenIn();
    // Called for every event that comes off the X connection, before the window looks at it, and
    // for every key and mouse button event Qt delivers.
    void setEventArriving(std::function<void()> eventArriving);

signals:
    // A click by the mouse, or by assistive technology.
    void clicked(forms::ControlId button);
    // A press of the button's access key, also one the keyboard repeats.
    void accessKeyPressed(forms::ControlId button);
    // Only for text boxes whose row raises change.
    void edited(forms::ControlId textBox);
    // The player closed the window, or another client destroyed it.
    void closing();
    // The window paints for the first time; sent from within the paint, before it is shown.
    void firstPainted();

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // The player's keys and buttons as Qt delivers them, long after they came off the connection
    // where a flood of them waits in Qt's own queue.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createControl(ControlId id);
    QWidget* createLabel(const ControlRow& row);
    QWidget* createTextBox(ControlId id, const ControlRow& row);
    QWidget* createButton(ControlId id, const ControlRow& row);
    QWidget* createShape(const ControlRow& row);
    std::vector<QWidget*> controlsInTabOrder() const;
    // A press of the left button on a button, or its release, read off the X connection (as a
    // core event or as XInput 2's, which Qt selects where the server has it): true drops it (see
    // setPressMerges). where is in the window's device pixels.
    bool dropsButton(bool press, std::uint32_t button, std::uint32_t window, QPointF where);
    // The major opcode of the XInput extension on the window's connection; 0 without one.
    static std::uint8_t xinputOpcode();

    const Layout& layout_;
    std::function<bool(ControlId, std::size_t)> pressMerges_;
    std::function<void()> eventArriving_;
    std::vector<std::size_t> pressesPassed_;  // of each control, since the last take-in
    QColor back_;
    std::vector<QWidget*> controls_;
    std::optional<AccessibleTexts> accessibleTexts_;
    bool painted_ = false;
    bool releaseDropped_ = false;  // the press before it merged
    std::uint8_t xinputOpcode_ = 0;
};

}  // namespace forms::qt
