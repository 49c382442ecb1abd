#include "forms/web/accessibility.h"

#include <cctype>

#include "forms/web/dom.h"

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

// The text with its runs of spaces made one and none at either end, as it reads.
std::string simplified(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\t' || c == '\n';
        if (!space) {
            result += c;
        } else if (!result.empty() && result.back() != ' ') {
            result += ' ';
        }
    }
    if (!result.empty() && result.back() == ' ') {
        result.pop_back();
    }
    return result;
}

template <typename Rows>
std::optional<std::size_t> indexNamed(const Rows& rows, std::string_view name) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

// The topic of the advice among the live region's; a control's topic is its index.
constexpr int adviceTopic = -1;

int topicOf(std::size_t control) {
    return static_cast<int>(control);
}

}  // namespace

Accessibility::Accessibility(const Layout& layout, BgrColour windowBack)
    : layout_(layout),
      windowBack_(windowBack),
      relations_(layout.controls.size()),
      names_(layout.controls.size()),
      lit_(layout.controls.size(), false),
      hasProblem_(layout.controls.size(), false),
      spoken_(layout.controls.size()) {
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
                lit_[index] =
                    row.back.source == Paint::Source::Fixed && row.back.value != windowBack;
                break;
            case ControlKind::Button:
                break;
        }
        if (relations.servedButton) {
            names_[index] =
                "Units to " + lowered(shownCaption(layout.controls[*relations.servedButton].text));
        }
    }
    for (const SpokenRow& row : layout.spoken) {
        const std::optional<std::size_t> index = indexNamed(layout.controls, row.control);
        if (!index) {
            continue;
        }
        Spoken& spoken = spoken_[*index].emplace();
        if (!row.afterTimer.empty()) {
            spoken.afterTimer =
                indexNamed(layout.timers, row.afterTimer).value_or(layout.timers.size());
        }
    }
}

void Accessibility::textWritten(ControlId control, std::string_view text) {
    std::optional<Spoken>& spoken = spoken_.at(control.index);
    const std::string shown = simplified(text);
    if (!spoken || shown.empty() || (spoken->afterTimer && !spoken->armed)) {
        return;
    }
    spoken->armed = false;
    const std::optional<std::size_t> caption = relations_[control.index].caption;
    const std::string said =
        caption ? std::string(layout_.controls[*caption].text) + " " + shown : shown;
    forms_web_announce(topicOf(control.index), said.c_str());
}

void Accessibility::backColourChanged(ControlId control, BgrColour colour) {
    const std::optional<std::size_t> button = relations_.at(control.index).framedButton;
    if (!button) {
        return;
    }
    const bool wasLit = lit_[control.index];
    const bool isLit = colour != windowBack_;
    lit_[control.index] = isLit;
    forms_web_set_description(*button, isLit ? "advised" : "");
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

void Accessibility::inputProblemChanged(ControlId textBox, std::string_view reason) {
    const bool had = hasProblem_.at(textBox.index);
    const bool has = !reason.empty();
    hasProblem_[textBox.index] = has;
    if (has && !had) {
        forms_web_announce(topicOf(textBox.index), std::string(reason).c_str());
    } else if (!has && had) {
        forms_web_cancel_announcement(topicOf(textBox.index));
    }
}

void Accessibility::timerSwitched(TimerId timer) {
    for (std::optional<Spoken>& spoken : spoken_) {
        if (spoken && spoken->afterTimer == timer.index) {
            spoken->armed = true;
        }
    }
}

void Accessibility::adviseButton(std::optional<std::size_t> button) {
    if (button == advisedButton_) {
        return;
    }
    advisedButton_ = button;
    if (!button) {
        // The frames are out: the next game's first advice is news again.
        forms_web_cancel_announcement(adviceTopic);
        postedButton_.reset();
        heardButton_.reset();
        return;
    }
    if (!forms_web_announcement_pending(adviceTopic)) {
        heardButton_ = postedButton_;
    }
    postedButton_ = button;
    if (button == heardButton_) {
        forms_web_cancel_announcement(adviceTopic);  // back where it was before anything was said
    } else {
        const std::string said = shownCaption(layout_.controls[*button].text) + " advised";
        forms_web_announce(adviceTopic, said.c_str());
    }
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
