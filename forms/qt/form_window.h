#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "forms/layout.h"
#include "forms/qt/accessible_texts.h"

class QTimer;

namespace forms::qt {

// The top-level window built from a layout table: every control as a child widget stacked in
// table order (later rows on top), every timer as a precise QTimer. It reports what the player
// and the timers do through its signals and leaves what that means to the runtime.
class FormWindow final : public QWidget {
    Q_OBJECT

public:
    // Creates every control and starts the timers the table marks enabled.
    explicit FormWindow(const Layout& layout);

    QWidget* control(ControlId id) const;
    const ControlRow& row(ControlId id) const;
    const AccessibleTexts* accessibleTexts() const;
    AccessibleTexts* accessibleTexts();

    QString controlText(ControlId id) const;
    void setControlText(ControlId id, const QString& text);
    void setControlBackColour(ControlId id, BgrColour colour);
    void setInputProblem(ControlId textBox, const QString& reason);

    void setTimerEnabled(TimerId id, bool enabled);

signals:
    void clicked(forms::ControlId button);
    // Only for text boxes whose row raises change.
    void edited(forms::ControlId textBox);
    void timedOut(forms::TimerId timer);
    void closing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createControl(ControlId id);
    QWidget* createLabel(const ControlRow& row);
    QWidget* createTextBox(ControlId id, const ControlRow& row);
    QWidget* createButton(ControlId id, const ControlRow& row);
    QWidget* createShape(const ControlRow& row);
    void createTimer(TimerId id);
    std::vector<QWidget*> controlsInTabOrder() const;

    const Layout& layout_;
    QColor back_;
    std::vector<QWidget*> controls_;
    std::vector<QTimer*> timers_;
    std::optional<AccessibleTexts> accessibleTexts_;
};

}  // namespace forms::qt
