#include "forms/qt/accessible_texts.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "forms/qt/announcer.h"
#include "forms/qt/conversions.h"

namespace forms::qt {

namespace {

struct Edges {
    int left;
    int top;
    int right;
    int bottom;
};

Edges edgesOf(const ControlRow& row) {
    return {row.left, row.top, row.left + row.width, row.top + row.height};
}

bool sideBySide(const Edges& a, const Edges& b) {
    return a.left < b.right && b.left < a.right;
}

bool encloses(const Edges& outer, const Edges& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool isCaption(const ControlRow& row) {
    return row.kind == ControlKind::Label && row.border == Border::None && !row.text.empty();
}

// The other visible row that the score accepts with the lowest score, if any.
template <typename Score>
std::optional<std::size_t> best(const Layout& layout, std::size_t from, Score score) {
    std::optional<std::size_t> found;
    std::optional<int> lowest;
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        const ControlRow& row = layout.controls[index];
        if (index == from || !row.visible) {
            continue;
        }
        const std::optional<int> s = score(row);
        if (s && (!lowest || *s < *lowest)) {
            found = index;
            lowest = s;
        }
    }
    return found;
}

const QString advised = QStringLiteral("advised");

// The topic of the advice among the announcer's; a control's topic is its index.
constexpr int adviceTopic = -1;

template <typename Rows>
std::optional<std::size_t> indexNamed(const Rows& rows, std::string_view name) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [name](const auto& row) { return row.name == name; });
    return found == rows.end() ? std::nullopt : std::optional<std::size_t>(found - rows.begin());
}

}  // namespace

AccessibleTexts::AccessibleTexts(QWidget* window, const Layout& layout,
                                 std::vector<QWidget*> controls, QColor windowBack)
    : layout_(layout),
      controls_(std::move(controls)),
      windowBack_(windowBack),
      relations_(layout.controls.size()),
      lit_(layout.controls.size()),
      hasProblem_(layout.controls.size()),
      spoken_(layout.controls.size()),
      announcer_(new Announcer(window)) {
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        const ControlRow& row = layout.controls[index];
        if (!row.visible) {
            continue;
        }
        const Edges edges = edgesOf(row);
        Relations& relations = relations_[index];
        switch (row.kind) {
            case ControlKind::Label:
                if (row.border != Border::None) {
                    relations.caption = best(layout, index, [&](const ControlRow& other) {
                        const Edges e = edgesOf(other);
                        return isCaption(other) && e.bottom <= edges.top && sideBySide(e, edges)
                                   ? std::optional<int>(edges.top - e.bottom)
                                   : std::nullopt;
                    });
                }
                break;
            case ControlKind::TextBox:
                relations.servedButton = best(layout, index, [&](const ControlRow& other) {
                    const Edges e = edgesOf(other);
                    return other.kind == ControlKind::Button && e.top >= edges.bottom &&
                                   sideBySide(e, edges)
                               ? std::optional<int>(e.top - edges.bottom)
                               : std::nullopt;
                });
                break;
            case ControlKind::Shape:
                relations.framedButton = best(layout, index, [&](const ControlRow& other) {
                    return other.kind == ControlKind::Button && encloses(edges, edgesOf(other))
                               ? std::optional<int>(0)
                               : std::nullopt;
                });
                break;
            case ControlKind::Button:
                break;
        }

        QWidget* widget = controls_[index];
        if (relations.servedButton) {
            widget->setAccessibleName(
                QStringLiteral("Units to %1").arg(captionOf(*relations.servedButton).toLower()));
        } else if (relations.framedButton) {
            widget->setAccessibleName(
                QStringLiteral("%1 frame").arg(captionOf(*relations.framedButton)));
            lit_[index] = resolvePaint(row.back).value_or(windowBack_) != windowBack_;
        }
    }
    for (const SpokenRow& row : layout.spoken) {
        const std::optional<std::size_t> index = indexNamed(layout.controls, row.control);
        if (!index) {
            continue;
        }
        Spoken& spoken = spoken_[*index].emplace();
        if (!row.afterTimer.empty()) {
            const std::optional<std::size_t> timer = indexNamed(layout.timers, row.afterTimer);
            spoken.afterTimer = TimerId{timer.value_or(layout.timers.size())};
        }
    }
}

QString AccessibleTexts::name(const QWidget* control) const {
    const std::optional<std::size_t> index = indexOf(control);
    const auto* label = qobject_cast<const QLabel*>(control);
    return index && label && relations_[*index].caption ? valueName(*index, label->text())
                                                        : QString();
}

QString AccessibleTexts::description(const QWidget* control) const {
    const std::optional<std::size_t> index = indexOf(control);
    if (!index) {
        return QString();
    }
    for (std::size_t frame = 0; frame < relations_.size(); ++frame) {
        if ((frame == *index || relations_[frame].framedButton == *index) && lit_[frame]) {
            return advised;
        }
    }
    return QString();
}

void AccessibleTexts::textWritten(ControlId control, const QString& text) {
    std::optional<Spoken>& spoken = spoken_.at(control.index);
    const QString shown = text.simplified();
    if (!spoken || shown.isEmpty() || (spoken->afterTimer && !spoken->armed)) {
        return;
    }
    spoken->armed = false;
    const std::optional<std::size_t> caption = relations_[control.index].caption;
    announcer_->post(
        static_cast<int>(control.index),
        caption ? QStringLiteral("%1 %2").arg(toQString(layout_.controls[*caption].text), shown)
                : shown);
}

void AccessibleTexts::backColourChanged(ControlId control, QColor colour) {
    const std::optional<std::size_t> button = relations_.at(control.index).framedButton;
    if (!button) {
        return;
    }
    const bool wasLit = lit_[control.index];
    const bool isLit = colour != windowBack_;
    lit_[control.index] = isLit;
    if (isLit && !wasLit) {
        adviseButton(button);
    } else if (!isLit && wasLit) {
        // The handler lights one frame and puts the other out, in either order.
        std::optional<std::size_t> stillAdvised;
        for (std::size_t frame = 0; frame < relations_.size(); ++frame) {
            if (lit_[frame]) {
                stillAdvised = relations_[frame].framedButton;
            }
        }
        adviseButton(stillAdvised);
    }
}

void AccessibleTexts::inputProblemChanged(ControlId textBox, const QString& reason) {
    const bool had = hasProblem_.at(textBox.index);
    const bool has = !reason.isEmpty();
    hasProblem_[textBox.index] = has;
    if (has && !had) {
        announcer_->post(static_cast<int>(textBox.index), reason);
    } else if (!has && had) {
        announcer_->cancel(static_cast<int>(textBox.index));
    }
}

void AccessibleTexts::timerSwitched(TimerId timer) {
    for (std::optional<Spoken>& spoken : spoken_) {
        if (spoken && spoken->afterTimer == timer) {
            spoken->armed = true;
        }
    }
}

void AccessibleTexts::adviseButton(std::optional<std::size_t> button) {
    if (button == advisedButton_) {
        return;
    }
    advisedButton_ = button;
    if (!button) {
        // The frames are out: the next game's first advice is news again.
        announcer_->cancel(adviceTopic);
        postedButton_.reset();
        heardButton_.reset();
        return;
    }
    if (!announcer_->isPending(adviceTopic)) {
        heardButton_ = postedButton_;
    }
    postedButton_ = button;
    if (button == heardButton_) {
        announcer_->cancel(adviceTopic);  // back where it was before anything was said
    } else {
        announcer_->post(adviceTopic, QStringLiteral("%1 %2").arg(captionOf(*button), advised));
    }
}

std::optional<std::size_t> AccessibleTexts::indexOf(const QWidget* control) const {
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    return found == controls_.end() ? std::nullopt
                                    : std::optional<std::size_t>(found - controls_.begin());
}

QString AccessibleTexts::valueName(std::size_t display, const QString& value) const {
    const QString caption = toQString(layout_.controls[*relations_[display].caption].text);
    return value.isEmpty() ? caption : QStringLiteral("%1 %2").arg(caption, value);
}

QString AccessibleTexts::captionOf(std::size_t index) const {
    return withoutAccessKey(toQString(layout_.controls[index].text));
}

QString withoutAccessKey(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) {
            break;
        }
        shown += caption[i];
    }
    return shown;
}

}  // namespace forms::qt
