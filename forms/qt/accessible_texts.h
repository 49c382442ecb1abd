#pragma once

#include <QColor>
#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "forms/narration.h"

class QWidget;

namespace forms::qt {

class Announcer;

// A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
QString withoutAccessKey(const QString& caption);

// The accessible names and descriptions of a window's controls, and what the window says to a
// screen reader unasked, by the rules of forms::Narration:
// - a value display is named by its caption followed by the value, so that a reader that
//   presents the label says both;
// - a text box and a frame take the names that the words of the button they serve give them; a
//   lit frame and its button take the layout's advised description;
// - every other control keeps Qt's own name: a label's text, a button's caption without its '&'.
//
// Descriptions change without a change event: Qt 6.4 sends the event with an object path in place
// of the text, which a screen reader rejects, and Orca speaks a changed description only of the
// control that has the focus. Readers fetch the current description when they present a control,
// and the announcer says the change.
class AccessibleTexts final : private Narration::Voice {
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
    void textWritten(ControlId control, std::string_view text) {
        narration_.textWritten(control, text);
    }
    void backColourChanged(ControlId control, BgrColour colour) {
        narration_.backColourChanged(control, colour);
    }
    void inputProblemChanged(ControlId textBox, const QString& reason);
    // A timer that was started or stopped; not one that was already in that state.
    void timerSwitched(TimerId timer) { narration_.timerSwitched(timer); }

private:
    void post(int topic, std::string_view text) override;
    void cancel(int topic) override;
    bool isPending(int topic) const override;

    std::optional<std::size_t> indexOf(const QWidget* control) const;

    const Layout& layout_;
    std::vector<QWidget*> controls_;
    Announcer* announcer_;
    Narration narration_;
};

}  // namespace forms::qt
