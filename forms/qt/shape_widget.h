#pragma once

#include <QColor>
#include <QWidget>

namespace forms::qt {

// An opaque rectangle: its back colour fills it, a one-pixel line in its border colour frames it.
class ShapeWidget final : public QWidget {
public:
    ShapeWidget(QColor back, QColor border, QWidget* parent);

    void setBackColour(QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor back_;
    QColor border_;
};

}  // namespace forms::qt
