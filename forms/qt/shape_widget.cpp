#include "forms/qt/shape_widget.h"

#include <QPainter>
#include <QPen>
#include <QRectF>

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
    // A one-pixel line centred on the edge pixels: on a high-density screen it keeps to the
    // rectangle and widens with it, where the integer form would end one device pixel short.
    painter.setPen(QPen(border_, 1.0));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace forms::qt
