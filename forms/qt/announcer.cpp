#include "forms/qt/announcer.h"

#include <QAccessible>

#include "forms/qt/conversions.h"

namespace forms::qt {

Announcer::Announcer(QWidget* window) : QWidget(window) {
    // Shown, so that a screen reader finds it showing, but of no size: nothing to see or click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
}

void Announcer::say(std::string_view text) {
    // Qt's own sense of white space, which takes in the no-break spaces of money texts.
    said_ = toQString(text).simplified();
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit said(said_);
}

}  // namespace forms::qt
