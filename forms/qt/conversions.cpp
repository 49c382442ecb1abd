#include "forms/qt/conversions.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <cmath>

namespace forms::qt {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor toQColor(BgrColour colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

std::optional<QColor> resolvePaint(Paint paint) {
    switch (paint.source) {
        case Paint::Source::Default:
            return std::nullopt;
        case Paint::Source::Fixed:
            return toQColor(paint.value);
        case Paint::Source::WindowBackground:
            return QGuiApplication::palette().color(QPalette::Window);
        case Paint::Source::WindowText:
            return QGuiApplication::palette().color(QPalette::WindowText);
    }
    return std::nullopt;
}

QFont toQFont(Font font) {
    QFont result;
    // Liberation Sans has the widths of the face the layout was drawn with; without it
    // fontconfig would pick a wider face and the bold captions would not fit their labels.
    // It has no Japanese or Arabic letters: Qt takes those from the next family that has them,
    // the faces the package recommends, whose widths the translations were fitted in, rather than
    // whichever face fontconfig would pick on the machine.
    result.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("VL PGothic"), QStringLiteral("DejaVu Sans"),
                        QStringLiteral("Sans Serif")});
    result.setStyleHint(QFont::SansSerif);
    result.setPointSizeF(font.points);
    result.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    return result;
}

int twipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}

QRect twipsToPixels(int left, int top, int width, int height) {
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    return QRect(x, y, twipsToPixels(left + width) - x, twipsToPixels(top + height) - y);
}

}  // namespace forms::qt
