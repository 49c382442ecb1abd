#include "forms/qt/shape_widget.h"

#include <QPainter>

namespace forms::qt {

ShapeWidget::ShapeWidget(QColor back, QColor border, QWidget* parent)
    : QWidget(parent), back_(back), border_(border) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeWidget::setBackColour(QColor colour) {
    if (colour == back_) {
        return;
    }
    back_ = colour;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), back_);
    painter.setPen(border_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace forms::qt
