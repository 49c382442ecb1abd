#pragma once

// What the game tells a screen reader unasked, in the catalog's words: a listener on the loop's
// writes, which says through the loop's one announcement queue (forms/announcements.h) and
// describes the advised button and its frame.
// - the cash after every deal, after its caption;
// - the time-left line as a game starts, and as it ends followed by the cash the game earned;
//   the line as it reads half a minute and ten seconds before the end;
// - the button advised, as the lit frame moves to it while the game is in play (while its end
//   is coming): a frame lit by a handler that carries on after the end is said only with the
//   next start, and advice that moves back before it was said is not said at all;
// - the problem of a unit box, as it appears.
// The rest of the window is read on demand.

#include <optional>
#include <string>
#include <string_view>

#include "forms/event_loop.h"
#include "forms/observer.h"
#include "window/catalog.h"

namespace korvo {

class Narration final : public forms::Observer {
public:
    // The loop and the catalog must outlive this object; it listens once the loop is given it.
    Narration(forms::EventLoop& loop, const Catalog& words);

    void textWritten(forms::ControlId control, std::string_view text) override;
    void backColourChanged(forms::ControlId control, forms::BgrColour colour) override;
    void inputProblemChanged(forms::ControlId textBox, std::string_view reason) override;
    void timerSwitched(forms::TimerId timer) override;

private:
    enum class Side { Buy, Sell };

    std::string cashReading(std::string_view shown) const;
    void adviseSide(std::optional<Side> side);
    void sayAdvice();

    forms::EventLoop& loop_;
    const Catalog& words_;
    const std::string thirtyLeft_;
    const std::string tenLeft_;
    bool startOrEndComing_ = false;  // the next time-left line is a start's or an end's
    bool inPlay_;
    bool lit_[2] = {false, false};         // the frames, Buy's first
    bool hasProblem_[2] = {false, false};  // the unit boxes, Buy's first
    std::optional<Side> advised_;          // as the frames show it
    std::optional<Side> posted_;           // as it was given to the queue last
    std::optional<Side> heard_;            // as it was said before that
};

}  // namespace korvo
