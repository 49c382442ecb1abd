#include "forms/qt/command_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QShortcutEvent>
#include <utility>

namespace forms::qt {

CommandButton::CommandButton(QWidget* parent, std::function<void()> accessKeyPressed,
                             std::function<bool()> pressMerges)
    : QPushButton(parent),
      accessKeyPressed_(std::move(accessKeyPressed)),
      pressMerges_(std::move(pressMerges)) {}

void CommandButton::setColours(std::optional<QColor> back, std::optional<QColor> fore) {
    if (!back) {
        setStyleSheet(QString());
        if (fore) {
            QPalette colours = palette();
            colours.setColor(QPalette::ButtonText, *fore);
            setPalette(colours);
        }
        return;
    }
    // A palette colour alone is shaded into a gradient by some styles (Fusion among them); a
    // style sheet that also sets the border makes every style fill the button flat.
    const QString backName = back->name();
    QString sheet = QStringLiteral(
                        "QPushButton { background-color: %1; border: 2px outset %1; }"
                        "QPushButton:pressed { border-style: inset; }")
                        .arg(backName);
    if (fore) {
        sheet += QStringLiteral("QPushButton { color: %1; }").arg(fore->name());
    }
    setStyleSheet(sheet);
}

void CommandButton::setFixedAccessKey(char letter) {
    fixedAccessKey_ =
        letter == 0 ? QKeySequence()
                    : QKeySequence(QStringLiteral("Alt+") + QChar::fromLatin1(letter).toUpper());
    grabFixedAccessKey();
}

void CommandButton::setCaption(const QString& caption) {
    setText(caption);
    grabFixedAccessKey();
}

void CommandButton::grabFixedAccessKey() {
    const bool wanted =
        !fixedAccessKey_.isEmpty() && QKeySequence::mnemonic(text()) != fixedAccessKey_;
    if (wanted == (fixedShortcutId_ != 0)) {
        return;
    }
    if (wanted) {
        fixedShortcutId_ = grabShortcut(fixedAccessKey_);
    } else {
        releaseShortcut(fixedShortcutId_);
        fixedShortcutId_ = 0;
    }
}

bool CommandButton::event(QEvent* event) {
    // Qt's own handling animates the click: it arrives about 100 ms late and presses that come
    // quickly merge into one. A player's every press must reach the runtime, at once.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        if (focusPolicy() & Qt::TabFocus) {
            setFocus(Qt::ShortcutFocusReason);
        }
        accessKeyPressed_();
        return true;
    }
    return QPushButton::event(event);
}

void CommandButton::mousePressEvent(QMouseEvent* event) {
    // Qt paints the pressed look at once, a round trip to the X server, and a stream of clicks
    // faster than those would hold the loop inside one take-in of input for as long as it lasts.
    // A press that merges never runs its click, so it is dropped before any of that; a double
    // click's second press comes here too.
    if (event->button() == Qt::LeftButton && pressMerges_()) {
        pressDropped_ = true;
        event->accept();
        return;
    }
    pressDropped_ = false;
    QPushButton::mousePressEvent(event);
}

void CommandButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressDropped_) {
        pressDropped_ = false;
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

}  // namespace forms::qt
