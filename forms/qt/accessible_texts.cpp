#include "forms/qt/accessible_texts.h"

#include <QWidget>
#include <utility>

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

}  // namespace

AccessibleTexts::AccessibleTexts(const Layout& layout, std::vector<QWidget*> controls,
                                 QColor windowBack)
    : layout_(layout), controls_(std::move(controls)), windowBack_(windowBack) {
    relations_.resize(layout.controls.size());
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
        if (relations.caption) {
            widget->setAccessibleName(toQString(layout.controls[*relations.caption].text));
            widget->setAccessibleDescription(toQString(row.text));
        } else if (relations.servedButton) {
            widget->setAccessibleName(
                QStringLiteral("Units to %1").arg(captionOf(*relations.servedButton).toLower()));
        } else if (relations.framedButton) {
            widget->setAccessibleName(
                QStringLiteral("%1 frame").arg(captionOf(*relations.framedButton)));
        }
    }
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        if (relations_[index].framedButton) {
            backColourChanged(ControlId{index},
                              resolvePaint(layout.controls[index].back).value_or(windowBack_));
        }
    }
}

void AccessibleTexts::textChanged(ControlId control, const QString& text) {
    if (relations_.at(control.index).caption) {
        controls_[control.index]->setAccessibleDescription(text);
    }
}

void AccessibleTexts::backColourChanged(ControlId control, QColor colour) {
    const std::optional<std::size_t> button = relations_.at(control.index).framedButton;
    if (!button) {
        return;
    }
    const QString description = colour != windowBack_ ? advised : QString();
    controls_[control.index]->setAccessibleDescription(description);
    controls_[*button]->setAccessibleDescription(description);
}

// A button's caption as shown: an '&' marks the access key, and "&&" shows one '&'.
QString AccessibleTexts::captionOf(std::size_t index) const {
    const QString marked = toQString(layout_.controls[index].text);
    QString shown;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == QLatin1Char('&') && ++i == marked.size()) {
            break;
        }
        shown += marked[i];
    }
    return shown;
}

}  // namespace forms::qt
