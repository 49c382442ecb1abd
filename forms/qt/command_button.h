#pragma once

#include <QKeySequence>
#include <QPushButton>
#include <functional>
#include <optional>

namespace forms::qt {

// A push button that reports every press of its access key at once, whose back colour is
// painted flat under every style, and that drops a press of the mouse which merges (asked of
// pressMerges as the press arrives), together with its release. Beside the letter its caption
// marks it may keep a fixed access key, one that stays the same whatever the caption.
class CommandButton final : public QPushButton {
public:
    CommandButton(QWidget* parent, std::function<void()> accessKeyPressed,
                  std::function<bool()> pressMerges);

    void setColours(std::optional<QColor> back, std::optional<QColor> fore);
    // Alt with this letter presses the button too; 0: only the caption's letter.
    void setFixedAccessKey(char letter);
    // The caption, with its '&' marking the access key.
    void setCaption(const QString& caption);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Grabs the fixed key while the caption marks another letter: the same key grabbed twice
    // would make each press ambiguous.
    void grabFixedAccessKey();

    std::function<void()> accessKeyPressed_;
    QKeySequence fixedAccessKey_;
    int fixedShortcutId_ = 0;
    std::function<bool()> pressMerges_;
    bool pressDropped_ = false;
};

}  // namespace forms::qt
