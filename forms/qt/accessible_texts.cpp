/*
 * Answers questions about a control by finding its widget's place in controls_ and reading the
 * same place in access_ and descriptions_. Fixed names are set on the widgets once, at
 * construction; names that take in a text are composed at each query. A widget outside the list
 * gets an empty text, null or an empty list.
 */
#include "forms/qt/accessible_texts.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "forms/qt/announcer.h"
#include "forms/qt/conversions.h"

namespace forms::qt {

// The widgets must come in the order of the layout's controls, one for each, since the index is
// all that ties the lists together. The window, as parent, owns the announcer.
AccessibleTexts::AccessibleTexts(QWidget* window, const Layout& layout,
                                 std::vector<QWidget*> controls)
    : controls_(std::move(controls)),
      access_(accessOf(layout)),
      descriptions_(layout.controls.size()),
      announcer_(new Announcer(window)) {
    for (std::size_t index = 0; index < access_.size(); ++index) {
        const std::string_view name = access_[index].name;
        // A name with "%s" depends on the text of the moment, so it is left to name().
        if (!name.empty() && name.find("%s") == std::string_view::npos) {
            controls_[index]->setAccessibleName(toQString(name));
        }
    }
}

QString AccessibleTexts::name(const QWidget* control) const {
    const std::optional<std::size_t> index = indexOf(control);
    const auto* label = qobject_cast<const QLabel*>(control);
    if (!index || !label || access_[*index].name.empty()) {
        return QString();
    }
    // Without a labelling control, or with one that is no QLabel, this is null and an empty
    // caption is passed on.
    const auto* caption = qobject_cast<const QLabel*>(labelOf(control));
    return toQString(accessibleName(access_[*index], label->text().toStdString(),
                                    caption ? caption->text().toStdString() : std::string()));
}

QString AccessibleTexts::description(const QWidget* control) const {
    const std::optional<std::size_t> index = indexOf(control);
    return index ? descriptions_[*index] : QString();
}

void AccessibleTexts::setDescription(ControlId control, std::string_view description) {
    // at() throws for an index outside the layout.
    descriptions_.at(control.index) = toQString(description);
}

QWidget* AccessibleTexts::labelOf(const QWidget* control) const {
    const std::optional<std::size_t> index = indexOf(control);
    const std::optional<std::size_t> label = index ? access_[*index].labelledBy : std::nullopt;
    return label ? controls_[*label] : nullptr;
}

std::vector<QWidget*> AccessibleTexts::labelledBy(const QWidget* control) const {
    std::vector<QWidget*> labelled;
    const std::optional<std::size_t> index = indexOf(control);
    // The test of index matters: for an unknown widget it is empty and would equal the empty
    // labelledBy of the unlabelled controls, listing them as labelled.
    for (std::size_t other = 0; index && other < access_.size(); ++other) {
        if (access_[other].labelledBy == index && !controls_[other]->isHidden()) {
            labelled.push_back(controls_[other]);
        }
    }
    return labelled;
}

std::optional<std::size_t> AccessibleTexts::indexOf(const QWidget* control) const {
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    return found == controls_.end() ? std::nullopt
                                    : std::optional<std::size_t>(found - controls_.begin());
}

QString withoutAccessKey(const QString& caption) {
    return toQString(shownCaption(caption.toStdString()));
}

}  // namespace forms::qt
