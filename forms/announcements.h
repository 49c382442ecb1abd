#pragma once

// What a window tells a screen reader unasked, on the loop's clock. The one queue every platform
// says through its voice: Qt's announcement, the page's live region, a test's record.
// - Texts posted within a tenth of a second of the first are said together, joined by ". ": a
//   reader would cut each off with the next, and one beat of the game can move the advice twice
//   within a few milliseconds.
// - A later text on a topic replaces the earlier one not yet said; a cancel drops it unsaid. A
//   cancel does not put the saying off: a text posted after it is said at the same instant.
// - Once that instant has come the texts count as said, whether or not the loop has handed them
//   to the voice yet.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// Where a platform says a text to the player.
class Voice {
public:
    virtual void say(std::string_view text) = 0;

protected:
    ~Voice() = default;
};

class Announcements {
public:
    using Instant = std::chrono::nanoseconds;
    static constexpr Instant settle = std::chrono::milliseconds{100};

    void post(int topic, std::string_view text, Instant now, Voice& voice);
    void cancel(int topic, Instant now, Voice& voice);
    bool isPending(int topic, Instant now) const;
    // When the texts waiting are said; empty when none wait.
    std::optional<Instant> due() const { return saysAt_; }
    // Says what waits if its instant has come.
    void sayDue(Instant now, Voice& voice);
    // Forgets what waits, unsaid.
    void clear();

private:
    struct Pending {
        int topic;
        std::string text;
    };

    std::vector<Pending> pending_;
    std::optional<Instant> saysAt_;
};

}  // namespace forms
