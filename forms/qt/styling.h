#pragma once

// Conversions from the layout table's units to Qt's: twips to logical pixels, 0x00BBGGRR values
// and system colours to QColor, the table's font styles to QFont.

#include <QColor>
#include <QFont>
#include <QRect>
#include <optional>

#include "forms/layout.h"

namespace forms::qt {

QColor toQColor(BgrColour colour);

// Empty for Paint::Default: the widget keeps the platform's colour for its kind.
std::optional<QColor> resolvePaint(Paint paint);

QFont toQFont(Font font);

// Rounds each edge to the nearest pixel, so controls that touch in twips touch on screen.
QRect twipsToPixels(int left, int top, int width, int height);
int twipsToPixels(int twips);

}  // namespace forms::qt
