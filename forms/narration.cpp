/*
 * Works out once, from the controls' rectangles, which of them belong together, then turns the
 * runtime's reports of texts, back colours, input problems and timer switches into posts and
 * cancels on a Voice. relations_, shown_, lit_ and hasProblem_ run parallel to the layout's
 * control rows, so one index serves them all and is the control's voice topic too. Timer reports
 * arm spoken rows and flip the play state, so each real change has to arrive exactly once.
 */
#include "forms/narration.h"

#include <algorithm>
#include <cctype>

namespace forms {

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

// Whether the two overlap horizontally, that is, share a column. Touching edges do not count:
// spans 0 to 100 and 100 to 200 give false.
bool sideBySide(const Edges& a, const Edges& b) {
    return a.left < b.right && b.left < a.right;
}

// Shared edges count as enclosed, so a frame of exactly the button's size still frames it.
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
        // Strictly lower, so that of equal scores the earliest row wins.
        if (s && (!lowest || *s < *lowest)) {
            found = index;
            lowest = s;
        }
    }
    return found;
}

template <typename Rows>
std::optional<std::size_t> indexNamed(const Rows& rows, std::string_view name) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [name](const auto& row) { return row.name == name; });
    return found == rows.end() ? std::nullopt : std::optional<std::size_t>(found - rows.begin());
}

// The text with its runs of white space made one space and none at either end, as it reads.
std::string simplified(std::string_view text) {
    std::string result;
    for (const char c : text) {
        // The cast keeps the bytes of UTF-8 letters from reaching isspace as negative values, for
        // which its behaviour is undefined.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            // Blanks before the first character are skipped because the result is still empty, and
            // a run adds one space at most, so a single pop_back below clears the end.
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

// The topic of the advice among the voice's; a control's topic is its index.
constexpr int adviceTopic = -1;

int topicOf(ControlId control) {
    return static_cast<int>(control.index);
}

}  // namespace

std::string shownCaption(std::string_view marked) {
    std::string shown;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '&' && ++i == marked.size()) {
            break;
        }
        shown += marked[i];
    }
    return shown;
}

Narration::Narration(const Layout& layout, BgrColour windowBack, Voice& voice)
    : layout_(layout),
      windowBack_(windowBack),
      voice_(voice),
      relations_(layout.controls.size()),
      lit_(layout.controls.size()),
      hasProblem_(layout.controls.size()) {
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        const ControlRow& row = layout.controls[index];
        // Added before hidden rows are skipped, or the later indices of shown_ would no longer
        // match the rows.
        shown_.emplace_back(row.text);
        if (!row.visible) {
            continue;
        }
        const Edges edges = edgesOf(row);
        Relations& relations = relations_[index];
        switch (row.kind) {
            case ControlKind::Label:
                if (row.border != Border::None) {
                    // The score is the gap between the two: a caption ending at 300 over a display
                    // starting at 360 scores 60 and loses to one ending at 330, which scores 30.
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
                // Each enclosed button scores 0, so the first one in row order is taken.
                relations.framedButton = best(layout, index, [&](const ControlRow& other) {
                    return other.kind == ControlKind::Button && encloses(edges, edgesOf(other))
                               ? std::optional<int>(0)
                               : std::nullopt;
                });
                // Compared by value, which only a fixed colour has; a shape with a default or
                // system back colour starts unlit.
                lit_[index] =
                    row.back.source == Paint::Source::Fixed && row.back.value != windowBack;
                break;
            case ControlKind::Button:
                break;
        }
    }
    // An empty name gives no timer, and the row may then speak at any time; a row with a timer has
    // to be armed by its switch first.
    const auto timerNamed = [&layout](std::string_view name) -> std::optional<TimerId> {
        if (name.empty()) {
            return std::nullopt;
        }
        // A name of no timer gives an id that no switch matches.
        return TimerId{indexNamed(layout.timers, name).value_or(layout.timers.size())};
    };
    for (const SpokenRow& row : layout.spoken) {
        const std::optional<std::size_t> index = indexNamed(layout.controls, row.control);
        if (!index) {
            continue;
        }
        spoken_.push_back(
            {*index, timerNamed(row.afterTimer), row.text,
             row.followedBy.empty() ? std::nullopt : indexNamed(layout.controls, row.followedBy)});
    }
    // Without a play timer inPlay_ keeps its initial true, and advice is spoken at once. With one
    // it starts from the timer's design state, because timerSwitched only flips it.
    if (const std::optional<std::size_t> timer = indexNamed(layout.timers, layout.playTimer)) {
        playTimer_ = TimerId{*timer};
        inPlay_ = layout.timers[*timer].enabledAtCreation;
    }
}

std::optional<std::size_t> Narration::captionOf(ControlId display) const {
    return relations_.at(display.index).caption;
}

std::optional<std::size_t> Narration::servedButtonOf(ControlId textBox) const {
    return relations_.at(textBox.index).servedButton;
}

std::optional<std::size_t> Narration::framedButtonOf(ControlId shape) const {
    return relations_.at(shape.index).framedButton;
}

bool Narration::isAdvised(ControlId control) const {
    for (std::size_t frame = 0; frame < relations_.size(); ++frame) {
        // An empty framedButton equals no index, so shapes that frame nothing match only as
        // themselves.
        if ((frame == control.index || relations_[frame].framedButton == control.index) &&
            lit_[frame]) {
            return true;
        }
    }
    return false;
}

std::string_view Narration::textBoxName(ControlId control) const {
    const ButtonWords* words = wordsOf(servedButtonOf(control));
    return words ? words->textBoxName : std::string_view{};
}

std::string_view Narration::frameName(ControlId control) const {
    const ButtonWords* words = wordsOf(framedButtonOf(control));
    return words ? words->frameName : std::string_view{};
}

// Null when there is no button or the table has no words for it. The pointer leads into the
// layout's own table and is valid as long as that is.
const ButtonWords* Narration::wordsOf(std::optional<std::size_t> button) const {
    if (!button) {
        return nullptr;
    }
    const std::string_view name = layout_.controls[*button].name;
    const auto found =
        std::find_if(layout_.buttonWords.begin(), layout_.buttonWords.end(),
                     [name](const ButtonWords& words) { return words.button == name; });
    return found == layout_.buttonWords.end() ? nullptr : &*found;
}

void Narration::textWritten(ControlId control, std::string_view text) {
    // Stored even when nothing gets said, and before the rows are tried, since reading takes its
    // text from here.
    shown_.at(control.index).assign(text);
    for (Spoken& row : spoken_) {
        // The first row that fits ends the search, so table order decides between rows of one
        // control. A row with an empty text fits whatever is written.
        if (row.control != control.index || (row.afterTimer && !row.armed) ||
            (!row.text.empty() && text != row.text)) {
            continue;
        }
        const std::string said = reading(control.index);
        // A blank display leaves the row armed, so the next text that shows something is still
        // said.
        if (said.empty()) {
            return;
        }
        // One switch of the timer allows one reading; further writes stay silent until it switches
        // again.
        row.armed = false;
        voice_.post(topicOf(control), said);
        if (const std::string next = row.followedBy ? reading(*row.followedBy) : "";
            !next.empty()) {
            // Said after this text, even if it waits to be said from earlier.
            const int topic = topicOf(ControlId{*row.followedBy});
            voice_.cancel(topic);
            voice_.post(topic, next);
        }
        return;
    }
}

void Narration::backColourChanged(ControlId control, BgrColour colour) {
    const std::optional<std::size_t> button = framedButtonOf(control);
    if (!button) {
        return;
    }
    const bool wasLit = lit_[control.index];
    // Any colour other than the window's counts as lit, and a change from one such colour to
    // another is no news.
    const bool isLit = colour != windowBack_;
    lit_[control.index] = isLit;
    if (isLit && !wasLit) {
        adviseButton(button);
    } else if (!isLit && wasLit) {
        // The handler lights one frame and puts the other out, in either order.
        std::optional<std::size_t> stillAdvised;
        // If the new frame was lit first, this scan finds it and adviseButton sees no change. If
        // the old one goes out first, the scan finds none and the advice is cleared until the new
        // frame lights.
        for (std::size_t frame = 0; frame < relations_.size(); ++frame) {
            if (lit_[frame]) {
                stillAdvised = relations_[frame].framedButton;
            }
        }
        adviseButton(stillAdvised);
    }
}

// Acts only when a problem appears or goes: a reason replaced by another while the problem lasts
// is not posted. When the problem goes, a text still waiting on the box's topic is withdrawn.
void Narration::inputProblemChanged(ControlId textBox, std::string_view reason) {
    const bool had = hasProblem_.at(textBox.index);
    const bool has = !reason.empty();
    hasProblem_[textBox.index] = has;
    if (has && !had) {
        voice_.post(topicOf(textBox), reason);
    } else if (!has && had) {
        voice_.cancel(topicOf(textBox));
    }
}

void Narration::timerSwitched(TimerId timer) {
    // Starting and stopping both arm the rows that wait for this timer; rows without a timer never
    // match.
    for (Spoken& row : spoken_) {
        if (row.afterTimer == timer) {
            row.armed = true;
        }
    }
    if (timer == playTimer_) {
        inPlay_ = !inPlay_;
        // Advice already posted is not repeated when play resumes; only a button that differs from
        // the last one posted is said.
        if (inPlay_ && advisedButton_ && advisedButton_ != postedButton_) {
            sayAdvice();  // a frame that was lit out of play
        }
    }
}

// A blank control reads as empty, without its caption, which callers take as nothing to say. The
// caption's words come from the layout row, not from shown_: "Score" over " 12 " reads "Score 12".
std::string Narration::reading(std::size_t control) const {
    const std::string shown = simplified(shown_[control]);
    const std::optional<std::size_t> caption = relations_[control].caption;
    return shown.empty() || !caption ? shown
                                     : std::string(layout_.controls[*caption].text) + " " + shown;
}

void Narration::adviseButton(std::optional<std::size_t> button) {
    // Relighting a frame of the button already advised must not say it again.
    if (button == advisedButton_) {
        return;
    }
    advisedButton_ = button;
    if (!button) {
        // The frames are out: the next game's first advice is news again.
        voice_.cancel(adviceTopic);
        postedButton_.reset();
        heardButton_.reset();
        return;
    }
    // Out of play the button is only remembered, and timerSwitched says it once play starts.
    if (inPlay_) {
        sayAdvice();
    }
}

// Keeps apart what was posted and what was really heard, since a waiting post can still be
// replaced or cancelled. Say button 2 was said and the advice moves to 5: nothing is pending, so
// heard becomes 2 and 5 is posted. If it returns to 2 while 5 still waits, heard stays 2, equals
// the advice, and the post is cancelled, so the player hears nothing.
void Narration::sayAdvice() {
    // Nothing pending means the last post has been said. This must run before postedButton_ is
    // overwritten, or the button heard last would be lost.
    if (!voice_.isPending(adviceTopic)) {
        heardButton_ = postedButton_;
    }
    postedButton_ = advisedButton_;
    if (advisedButton_ == heardButton_) {
        voice_.cancel(adviceTopic);  // back where it was before anything was said
    } else if (const ButtonWords* words = wordsOf(advisedButton_);
               words && !words->advised.empty()) {
        voice_.post(adviceTopic, words->advised);
    }
}

}  // namespace forms
