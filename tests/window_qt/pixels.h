#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <string>

#include "forms/layout.h"

QColor rgb(forms::BgrColour colour);

enum class Coverage { Every, None };

// Whether every pixel of the region, or none of them, has the colour. Empty when so; otherwise
// how many pixels break the rule and where the first of them is, for a failure message.
std::string regionProblem(const QImage& image, QRect region, QColor colour, Coverage coverage);
