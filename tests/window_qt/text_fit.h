#pragma once

#include <QString>
#include <string>

class QWidget;

enum class Lines { One, Wrapped };

// Whether the text, in the control's own font, shows whole in the area the control draws text
// in: on one line, or word-wrapped to the area's width. Empty when it fits; otherwise what is
// too big, for a failure message.
std::string textFitProblem(const QWidget* control, const QString& text, Lines lines);
