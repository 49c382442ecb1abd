#pragma once

#include <QKeySequence>
#include <QPushButton>
#include <functional>
#include <optional>

namespace forms::qt {

// A push button that reports every press of its access key at once, and whose back colour is
// painted flat under every style. Beside the letter its caption marks it may keep a fixed access
// key, one that stays the same whatever the caption.
class CommandButton final : public QPushButton {
public:
    CommandButton(QWidget* parent, std::function<void()> accessKeyPressed);

    void setColours(std::optional<QColor> back, std::optional<QColor> fore);
    // Alt with this letter presses the button too; 0: only the caption's letter.
    void setFixedAccessKey(char letter);
    // The caption, with its '&' marking the access key.
    void setCaption(const QString& caption);

protected:
    bool event(QEvent* event) override;

private:
    // Grabs the fixed key while the caption marks another letter: the same key grabbed twice
    // would make each press ambiguous.
    void grabFixedAccessKey();

    std::function<void()> accessKeyPressed_;
    QKeySequence fixedAccessKey_;
    int fixedShortcutId_ = 0;
};

}  // namespace forms::qt
