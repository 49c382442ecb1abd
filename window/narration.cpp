/*
 * Turns the event loop's reports of changed texts, colours, input problems and timers into
 * announcements and descriptions. A frame's colour change becomes an advised side, which is
 * announced only while the game is in play. A switch of the end-of-game timer flips that state and
 * also marks the next time line that isn't blank to be announced whatever it says. News is queued
 * by topic, so one waiting item can be withdrawn by its topic alone.
 */
#include "window/narration.h"

#include <cctype>

#include "window/layout.h"

namespace korvo {

namespace {

using forms::ControlId;

// The topic of the advice in the queue; a control's topic is its index.
constexpr int adviceTopic = -1;

int topicOf(ControlId control) {
    return static_cast<int>(control.index);
}

// The text with its runs of white space made one space and none at either end, as it reads.
std::string simplified(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            result += c;
        } else if (!result.empty() && result.back() != ' ') {
            result += ' ';
        }
    }
    // Runs were already cut to one space above, so at most one is left to drop here.
    if (!result.empty() && result.back() == ' ') {
        result.pop_back();
    }
    return result;
}

// These four tables are indexed by Side, Buy at 0 and Sell at 1, and must keep the order of that
// enum because indexes are cast to it and back.
constexpr ControlId frameOf[2] = {control::Shape1, control::Shape2};
constexpr ControlId buttonOf[2] = {control::cmdBuy, control::cmdSell};
constexpr ControlId unitBoxOf[2] = {control::txtAsk, control::txtBid};
constexpr Message adviceOf[2] = {Message::BuyAdvised, Message::SellAdvised};

std::optional<int> indexIn(const ControlId (&controls)[2], ControlId control) {
    for (int side = 0; side < 2; ++side) {
        if (controls[side] == control) {
            return side;
        }
    }
    return std::nullopt;
}

}  // namespace

// inPlay_ starts from the timer's design state because timerSwitched only flips it: a wrong start
// would stay inverted.
Narration::Narration(forms::EventLoop& loop, const Catalog& words)
    : loop_(loop),
      words_(words),
      thirtyLeft_(words.filled(Message::TimeLeft, "30")),
      tenLeft_(words.filled(Message::TimeLeft, "10")),
      inPlay_(detail::timers[timer::tmrEndOfGame.index].enabledAtCreation) {}

std::string Narration::cashReading(std::string_view shown) const {
    const std::string value = simplified(shown);
    return value.empty() ? value : words_.filled(Message::CashReading, value);
}

void Narration::textWritten(ControlId control, std::string_view text) {
    if (control == control::lblCash) {
        if (const std::string said = cashReading(text); !said.empty()) {
            loop_.announce(topicOf(control), said);
        }
        return;
    }
    if (control != control::lblTimeLeft ||
        !(startOrEndComing_ || text == thirtyLeft_ || text == tenLeft_)) {
        return;
    }
    const std::string said = simplified(text);
    // A blank line returns before the flag is cleared, so the next line with text is still
    // announced.
    if (said.empty()) {
        return;
    }
    const bool cashFollows = startOrEndComing_;
    startOrEndComing_ = false;
    loop_.announce(topicOf(control), said);
    if (const std::string cash = cashFollows ? cashReading(loop_.heldText(control::lblCash)) : "";
        !cash.empty()) {
        // Said after this line, even if it waits to be said from earlier.
        loop_.cancelAnnouncement(topicOf(control::lblCash));
        loop_.announce(topicOf(control::lblCash), cash);
    }
}

void Narration::backColourChanged(ControlId control, forms::BgrColour colour) {
    const std::optional<int> frame = indexIn(frameOf, control);
    if (!frame) {
        return;
    }
    const bool wasLit = lit_[*frame];
    const bool isLit = colour != colour::teal;
    lit_[*frame] = isLit;
    if (isLit == wasLit) {
        return;
    }
    const std::string_view description = isLit ? words_.text(Message::Advised) : "";
    loop_.describe(control, description);
    loop_.describe(buttonOf[*frame], description);
    if (isLit) {
        adviseSide(static_cast<Side>(*frame));
        return;
    }
    // The handler lights one frame and puts the other out, in either order.
    std::optional<Side> stillAdvised;
    for (int side = 0; side < 2; ++side) {
        if (lit_[side]) {
            stillAdvised = static_cast<Side>(side);
        }
    }
    adviseSide(stillAdvised);
}

void Narration::inputProblemChanged(ControlId textBox, std::string_view reason) {
    const std::optional<int> box = indexIn(unitBoxOf, textBox);
    if (!box) {
        return;
    }
    // Only the step between no problem and a problem counts: a reason that changes to another
    // reason is not announced again.
    const bool had = hasProblem_[*box];
    const bool has = !reason.empty();
    hasProblem_[*box] = has;
    if (has && !had) {
        loop_.announce(topicOf(textBox), reason);
    } else if (!has && had) {
        loop_.cancelAnnouncement(topicOf(textBox));
    }
}

void Narration::timerSwitched(forms::TimerId timer) {
    if (timer != timer::tmrEndOfGame) {
        return;
    }
    startOrEndComing_ = true;
    inPlay_ = !inPlay_;
    if (inPlay_ && advised_ && advised_ != posted_) {
        sayAdvice();  // a frame that was lit out of play
    }
}

void Narration::adviseSide(std::optional<Side> side) {
    if (side == advised_) {
        return;
    }
    // Recorded even out of play, so that timerSwitched can announce it when the next game starts.
    advised_ = side;
    if (!side) {
        // The frames are out: the next game's first advice is news again.
        loop_.cancelAnnouncement(adviceTopic);
        posted_.reset();
        heard_.reset();
        return;
    }
    if (inPlay_) {
        sayAdvice();
    }
}

void Narration::sayAdvice() {
    // With nothing waiting, the last posted advice is taken as heard; this must be settled before
    // posted_ is overwritten. Say Buy was heard and Sell is posted: heard_ is Buy. If Buy returns
    // while Sell still waits, heard_ stays Buy, matches advised_, and Sell is withdrawn. Had Sell
    // been spoken already, heard_ would become Sell and Buy would be announced.
    if (!loop_.announcementPending(adviceTopic)) {
        heard_ = posted_;
    }
    posted_ = advised_;
    if (advised_ == heard_) {
        loop_.cancelAnnouncement(adviceTopic);  // back where it was before anything was said
    } else if (advised_) {
        loop_.announce(adviceTopic, words_.text(adviceOf[static_cast<int>(*advised_)]));
    }
}

}  // namespace korvo
