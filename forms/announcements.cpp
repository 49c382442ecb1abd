/*
 * Gathers texts by topic under one shared instant, which the first post sets, and hands them to
 * the voice as one utterance. post and cancel first say what has already fallen due, so a late
 * call cannot alter it.
 */
#include "forms/announcements.h"

#include <algorithm>

namespace forms {

void Announcements::post(int topic, std::string_view text, Instant now, Voice& voice) {
    sayDue(now, voice);
    const auto same = std::find_if(pending_.begin(), pending_.end(),
                                   [topic](const Pending& p) { return p.topic == topic; });
    if (same != pending_.end()) {
        same->text = text;
    } else {
        pending_.push_back({topic, std::string(text)});
    }
    if (!saysAt_) {
        saysAt_ = now + settle;
    }
}

void Announcements::cancel(int topic, Instant now, Voice& voice) {
    sayDue(now, voice);
    std::erase_if(pending_, [topic](const Pending& p) { return p.topic == topic; });
}

bool Announcements::isPending(int topic, Instant now) const {
    return saysAt_ && now < *saysAt_ &&
           std::any_of(pending_.begin(), pending_.end(),
                       [topic](const Pending& p) { return p.topic == topic; });
}

void Announcements::sayDue(Instant now, Voice& voice) {
    if (!saysAt_ || now < *saysAt_) {
        return;
    }
    std::string utterance;
    for (const Pending& p : pending_) {
        if (!utterance.empty()) {
            utterance += ". ";
        }
        utterance += p.text;
    }
    // Emptied before the voice is called, so a voice that posts from within say starts a fresh
    // wait. Cancels can leave the instant set with no text, hence the check below.
    pending_.clear();
    saysAt_.reset();
    if (!utterance.empty()) {
        voice.say(utterance);
    }
}

void Announcements::clear() {
    pending_.clear();
    saysAt_.reset();
}

}  // namespace forms
