/*
 * Converts the forms' colours to QColor and scans a region of an image row by row, counting the
 * pixels that break the coverage rule and keeping the first for the message.
 */
#include "tests/window_qt/pixels.h"

#include <QString>

QColor rgb(forms::BgrColour colour) {
    return QColor(forms::redOf(colour), forms::greenOf(colour), forms::blueOf(colour));
}

std::string regionProblem(const QImage& image, QRect region, QColor colour, Coverage coverage) {
    if (!image.rect().contains(region)) {
        return "the region lies outside the image";
    }
    const QRgb wanted = colour.rgb();
    int breaking = 0;
    QPoint first;
    QRgb firstColour = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb found = image.pixel(x, y);
            // A pixel is in order when both sides agree: a match under Every, or a mismatch under
            // None. Under None, a pixel of the wanted colour gives true == false and is counted.
            if ((found == wanted) == (coverage == Coverage::Every)) {
                continue;
            }
            if (breaking++ == 0) {
                first = QPoint(x, y);
                firstColour = found;
            }
        }
    }
    if (breaking == 0) {
        return {};
    }
    return QStringLiteral("%1 of %2 pixels break the rule; the first is %3 at %4,%5")
        .arg(breaking)
        .arg(region.width() * region.height())
        .arg(QColor(firstColour).name())
        .arg(first.x())
        .arg(first.y())
        .toStdString();
}
