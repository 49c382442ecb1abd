#pragma once

// Conversions from the layout table's values to Qt's: UTF-8 texts to QString, twips to logical
// pixels, 0x00BBGGRR values and system colours to QColor, the table's font styles to QFont.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <optional>
#include <string_view>

#include "forms/layout.h"

namespace forms::qt {

QString toQString(std::string_view text);

QColor toQColor(BgrColour colour);

// Empty for Paint::Default: the widget keeps the platform's colour for its kind.
std::optional<QColor> resolvePaint(Paint paint);

QFont toQFont(Font font);

// Rounds each edge to the nearest pixel, so controls that touch in twips touch on screen.
QRect twipsToPixels(int left, int top, int width, int height);
int twipsToPixels(int twips);

}  // namespace forms::qt
