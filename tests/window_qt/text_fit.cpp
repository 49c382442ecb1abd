/*
 * Measures a text in a control's font and compares it with the area the control leaves for text.
 * textArea finds that area by kind of widget, and textFitProblem lays the text out at its width
 * and reports the sizes when either dimension is too big.
 */
#include "tests/window_qt/text_fit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

namespace {

QRect textArea(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->contentsRect();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        // The style decides how much of a button its frame takes, so the style is asked, with an
        // option describing this button's state.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (const auto* textBox = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(textBox);
        option.lineWidth =
            textBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, textBox);
        return textBox->style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, textBox)
            .marginsRemoved(textBox->textMargins());
    }
    return control->contentsRect();
}

}  // namespace

std::string textFitProblem(const QWidget* control, const QString& text, Lines lines) {
    const QRect area = textArea(control);
    int flags = Qt::TextShowMnemonic;
    if (lines == Lines::Wrapped) {
        flags |= Qt::TextWordWrap;
    }
    // The height of 10'000 leaves room for the text to grow downwards, so the true height comes
    // back. Without TextWordWrap an over-long line runs past the width and is caught there.
    // TextShowMnemonic measures "&Buy" as "Buy".
    const QSize needed = QFontMetrics(control->font())
                             .boundingRect(QRect(0, 0, area.width(), 10'000), flags, text)
                             .size();
    if (needed.width() <= area.width() && needed.height() <= area.height()) {
        return {};
    }
    return QStringLiteral("\"%1\" needs %2 x %3 px, %4 has %5 x %6")
        .arg(text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(control->objectName())
        .arg(area.width())
        .arg(area.height())
        .toStdString();
}
