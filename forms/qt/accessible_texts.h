#pragma once

#include <QColor>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "forms/layout.h"

class QWidget;

namespace forms::qt {

// The accessible names and descriptions of a window's controls. The layout table holds no such
// texts, so they are read off the window's design, the way a sighted player reads it:
// - a label with a border shows a value: it is named after the caption right above it, and its
//   description is the value it shows;
// - a text box is named after the button right below it, whose units it holds;
// - a shape that frames a button is named after that button; while the frame's back colour
//   stands out from the window's, the frame and its button are described as "advised";
// - every other control keeps Qt's own name: a label's text, a button's caption without its '&'.
// Hidden controls are left as they are: no player sees them.
class AccessibleTexts {
public:
    // Names the controls, which must outlive this object.
    AccessibleTexts(const Layout& layout, std::vector<QWidget*> controls, QColor windowBack);

    void textChanged(ControlId control, const QString& text);
    void backColourChanged(ControlId control, QColor colour);

private:
    struct Relations {
        std::optional<std::size_t> caption;       // of a value display
        std::optional<std::size_t> servedButton;  // of a text box
        std::optional<std::size_t> framedButton;  // of a shape
    };

    QString captionOf(std::size_t index) const;

    const Layout& layout_;
    std::vector<QWidget*> controls_;
    QColor windowBack_;
    std::vector<Relations> relations_;
};

}  // namespace forms::qt
