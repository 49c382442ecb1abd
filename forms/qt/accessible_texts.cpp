#include "forms/qt/accessible_texts.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "forms/qt/announcer.h"
#include "forms/qt/conversions.h"

namespace forms::qt {

namespace {

BgrColour toBgr(QColor colour) {
    return static_cast<BgrColour>(colour.red()) | static_cast<BgrColour>(colour.green()) << 8 |
           static_cast<BgrColour>(colour.blue()) << 16;
}

}  // namespace

AccessibleTexts::AccessibleTexts(QWidget* window, const Layout& layout,
                                 std::vector<QWidget*> controls, QColor windowBack)
    : layout_(layout),
      controls_(std::move(controls)),
      announcer_(new Announcer(window)),
      narration_(layout, toBgr(windowBack), *this) {
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        const ControlId id{index};
        for (const std::string_view name : {narration_.textBoxName(id), narration_.frameName(id)}) {
            if (!name.empty()) {
                controls_[index]->setAccessibleName(toQString(name));
            }
        }
    }
}

QString AccessibleTexts::name(const QWidget* control) const {
    const std::optional<std::size_t> index = indexOf(control);
    const auto* label = qobject_cast<const QLabel*>(control);
    const std::optional<std::size_t> caption =
        index && label ? narration_.captionOf(ControlId{*index}) : std::nullopt;
    if (!caption) {
        return QString();
    }
    const QString captionText = toQString(layout_.controls[*caption].text);
    const QString value = label->text();
    return value.isEmpty() ? captionText : QStringLiteral("%1 %2").arg(captionText, value);
}

QString AccessibleTexts::description(const QWidget* control) const {
    const std::optional<std::size_t> index = indexOf(control);
    return index && narration_.isAdvised(ControlId{*index})
               ? toQString(narration_.advisedDescription())
               : QString();
}

void AccessibleTexts::inputProblemChanged(ControlId textBox, const QString& reason) {
    narration_.inputProblemChanged(textBox, reason.toStdString());
}

void AccessibleTexts::post(int topic, std::string_view text) {
    // Qt's own sense of white space, which takes in the no-break spaces of money texts.
    announcer_->post(topic, toQString(text).simplified());
}

void AccessibleTexts::cancel(int topic) {
    announcer_->cancel(topic);
}

bool AccessibleTexts::isPending(int topic) const {
    return announcer_->isPending(topic);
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
