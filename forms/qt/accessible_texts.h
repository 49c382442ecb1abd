#pragma once

#include <QColor>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "forms/layout.h"

class QWidget;

namespace forms::qt {

class Announcer;

// A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
QString withoutAccessKey(const QString& caption);

// The accessible names and descriptions of a window's controls, and what the window says to a
// screen reader unasked. The layout table holds no names, so they are read off the window's
// design, the way a sighted player reads it:
// - a label with a border shows a value: it is named by the caption right above it followed by
//   the value, so that a reader that presents the label says both;
// - a text box is named after the button right below it, whose units it holds;
// - a shape that frames a button is named after that button; while the frame's back colour
//   stands out from the window's, the frame and its button are described as "advised";
// - every other control keeps Qt's own name: a label's text, a button's caption without its '&'.
// Hidden controls are left as they are: no player sees them.
//
// Said unasked, each once: the button a frame advises, as the advice moves to it; the problem
// of a text box, as it appears; the text of a control in the layout's spoken table as it is
// written there, after its name when that is a caption.
//
// Descriptions change without a change event: Qt 6.4 sends the event with an object path in place
// of the text, which a screen reader rejects, and Orca speaks a changed description only of the
// control that has the focus. Readers fetch the current description when they present a control,
// and the announcer says the change.
class AccessibleTexts {
public:
    // Names the controls, which must outlive this object, and puts an announcer on the window.
    AccessibleTexts(QWidget* window, const Layout& layout, std::vector<QWidget*> controls,
                    QColor windowBack);

    // The name of a value display, and the description of a button or a frame, which change as
    // the game goes. Empty for any other widget.
    QString name(const QWidget* control) const;
    QString description(const QWidget* control) const;
    Announcer& announcer() const { return *announcer_; }

    // Every text the form writes to a control, also one it already holds.
    void textWritten(ControlId control, const QString& text);
    void backColourChanged(ControlId control, QColor colour);
    void inputProblemChanged(ControlId textBox, const QString& reason);
    // A timer that was started or stopped; not one that was already in that state.
    void timerSwitched(TimerId timer);

private:
    struct Relations {
        std::optional<std::size_t> caption;       // of a value display
        std::optional<std::size_t> servedButton;  // of a text box
        std::optional<std::size_t> framedButton;  // of a shape
    };
    struct Spoken {
        std::optional<TimerId> afterTimer;
        bool armed = false;
    };

    QString captionOf(std::size_t index) const;
    QString valueName(std::size_t display, const QString& value) const;
    std::optional<std::size_t> indexOf(const QWidget* control) const;
    void adviseButton(std::optional<std::size_t> button);

    const Layout& layout_;
    std::vector<QWidget*> controls_;
    QColor windowBack_;
    std::vector<Relations> relations_;
    std::vector<bool> lit_;                      // of a frame
    std::vector<bool> hasProblem_;               // of a text box
    std::vector<std::optional<Spoken>> spoken_;  // of a control in the spoken table
    std::optional<std::size_t> advisedButton_;   // as the frames show it
    std::optional<std::size_t> postedButton_;    // as it was given to the announcer last
    std::optional<std::size_t> heardButton_;     // as it was said before that
    Announcer* announcer_;
};

}  // namespace forms::qt
