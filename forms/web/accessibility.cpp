#include "forms/web/accessibility.h"

#include <cctype>

namespace forms::web {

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

std::string lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

Accessibility::Accessibility(const Layout& layout)
    : layout_(layout),
      relations_(layout.controls.size()),
      names_(layout.controls.size()),
      captions_(layout.controls.size()) {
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
        if (relations.caption) {
            captions_[index] = layout.controls[*relations.caption].text;
        } else if (relations.servedButton) {
            names_[index] =
                "Units to " + lowered(shownCaption(layout.controls[*relations.servedButton].text));
        }
    }
}

bool Accessibility::spokenOnChange(ControlId control) const {
    return relations_.at(control.index).caption &&
           layout_.controls[control.index].border == Border::Sunken;
}

const std::string& Accessibility::captionOf(ControlId display) const {
    return captions_.at(display.index);
}

std::string Accessibility::shownCaption(std::string_view marked) {
    std::string shown;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '&' && ++i == marked.size()) {
            break;
        }
        shown += marked[i];
    }
    return shown;
}

}  // namespace forms::web
