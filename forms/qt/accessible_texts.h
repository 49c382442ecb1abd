#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/layout.h"

class QWidget;

namespace forms::qt {

class Announcer;

// A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
QString withoutAccessKey(const QString& caption);

// The accessible names, descriptions and label relations of a window's controls, as the layout's
// accessible table gives them:
// - a control with a name of its own takes it; one whose name takes its text (a value display)
//   is named anew as the text changes, so that a reader that presents the label says both;
// - a control labelled by another has that one as its Label, and the other has it as Labelled;
// - every other control keeps Qt's own name: a label's text, a button's caption without its '&'.
//
// Descriptions change without a change event: Qt 6.4 sends the event with an object path in place
// of the text, which a screen reader rejects, and Orca speaks a changed description only of the
// control that has the focus. Readers fetch the current description when they present a control,
// and the program announces the change.
class AccessibleTexts final {
public:
    // Names the controls, which must outlive this object, and puts an announcer on the window.
    AccessibleTexts(QWidget* window, const Layout& layout, std::vector<QWidget*> controls);

    // The name of a control whose name takes its text, and the description of any. Empty for
    // any other widget.
    QString name(const QWidget* control) const;
    QString description(const QWidget* control) const;
    void setDescription(ControlId control, std::string_view description);
    // The control that labels this one, and those this one labels.
    QWidget* labelOf(const QWidget* control) const;
    std::vector<QWidget*> labelledBy(const QWidget* control) const;
    Announcer& announcer() const { return *announcer_; }

private:
    std::optional<std::size_t> indexOf(const QWidget* control) const;

    std::vector<QWidget*> controls_;
    std::vector<Access> access_;
    std::vector<QString> descriptions_;
    Announcer* announcer_;
};

}  // namespace forms::qt
