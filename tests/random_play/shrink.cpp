/*
 * Cuts a failing script down by playing shorter candidates and keeping those that break the same
 * rule. Rules are compared by the name ruleOf takes from the message, so the details after the
 * colon may differ between plays.
 */
#include "tests/random_play/shrink.h"

#include <algorithm>

namespace random_play {

// Without a colon, find gives npos and the whole text is the name.
std::string ruleOf(const std::string& broken) {
    return broken.substr(0, broken.find(':'));
}

PlayScript shrink(const PlayScript& failing, const Play& play) {
    const GameOutcome first = play(failing);
    const std::string rule = ruleOf(first.broken.value_or(""));
    const auto stillBreaks = [&](const PlayScript& candidate) {
        const GameOutcome outcome = play(candidate);
        return outcome.broken && ruleOf(*outcome.broken) == rule;
    };
    PlayScript best = failing;
    // The steps after the one during which the rule broke cannot matter.
    best.steps.resize(std::min(best.steps.size(), first.step + 1));
    for (std::size_t chunk = std::max<std::size_t>(best.steps.size() / 2, 1); chunk > 0;
         chunk /= 2) {
        for (std::size_t from = 0; from < best.steps.size();) {
            PlayScript candidate = best;
            const std::size_t to = std::min(from + chunk, candidate.steps.size());
            candidate.steps.erase(candidate.steps.begin() + static_cast<std::ptrdiff_t>(from),
                                  candidate.steps.begin() + static_cast<std::ptrdiff_t>(to));
            if (stillBreaks(candidate)) {
                best = std::move(candidate);
            } else {
                // Moves on only when the chunk was needed; after a successful cut, the following
                // steps have slid into place at from.
                from = to;
            }
        }
    }
    return best;
}

}  // namespace random_play
