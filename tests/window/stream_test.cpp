#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "forms/sim/runtime.h"
#include "tests/support/fixed_locale.h"
#include "tests/support/forwarding_runtime.h"
#include "window/game_window.h"
#include "window/layout.h"

// Held keys and click streams over several virtual minutes: the game stays within the nesting
// bound, builds no backlog, keeps its clock and its end on time, and answers Exit at once.
namespace window_test {
namespace {

using namespace std::chrono_literals;
using namespace korvo::control;
using forms::ControlId;
using forms::sim::Handler;
using forms::sim::TraceEntry;
using std::chrono::milliseconds;

// A player's stream of presses: from `from` to `until`, one every `every`, by a click on
// `button` or by its access key (held down or pressed one by one: the loop treats both alike).
struct Stream {
    const char* what;
    ControlId button;
    char accessKey;  // 0: clicks
    milliseconds every;
    milliseconds from;
    milliseconds until;
};

// The virtual-time runtime as the window sees it, with the player pressing meanwhile: every press
// of the stream that has fallen due is posted whenever the window pauses or pumps, as the real
// window's events arrive while a handler runs. It also logs the time-left lines and when.
class StreamingRuntime final : public test_support::ForwardingRuntime {
public:
    StreamingRuntime(forms::sim::Runtime& sim, const Stream& stream,
                     std::optional<milliseconds> exitAt)
        : ForwardingRuntime(sim), sim_(sim), stream_(stream), next_(stream.from), exitAt_(exitAt) {}

    void postDue() {
        if (exitAt_ && *exitAt_ <= sim_.now()) {
            sim_.click(Command1);
            exitAt_.reset();
        }
        while (next_ < stream_.until && next_ <= sim_.now()) {
            if (stream_.accessKey == 0) {
                sim_.click(stream_.button);
            } else {
                sim_.pressAccessKey(stream_.accessKey);
            }
            ++presses_;
            next_ += stream_.every;
        }
    }
    // When the player next does something: a press of the stream or the click on Exit.
    milliseconds nextMove() const { return exitAt_ ? std::min(next_, *exitAt_) : next_; }
    long presses() const { return presses_; }
    struct Line {
        milliseconds at;
        std::string text;
    };
    const std::vector<Line>& timeLeftLines() const { return lines_; }

    void setText(ControlId control, std::string_view text) override {
        if (control == lblTimeLeft) {
            lines_.push_back({sim_.now(), std::string(text)});
        }
        ForwardingRuntime::setText(control, text);
    }
    void pump() override {
        postDue();
        ForwardingRuntime::pump();
    }
    void pause(milliseconds duration) override {
        ForwardingRuntime::pause(duration);
        postDue();
    }

private:
    forms::sim::Runtime& sim_;
    const Stream& stream_;
    milliseconds next_;
    std::optional<milliseconds> exitAt_;
    long presses_ = 0;
    std::vector<Line> lines_;
};

std::string timeLeftLine(int seconds) {
    return "Time Left: " + std::to_string(seconds) + " sec";
}

long dispatchesOf(const forms::sim::Trace& trace, Handler handler, milliseconds from = 0ms) {
    return std::count_if(trace.entries().begin(), trace.entries().end(), [&](const TraceEntry& e) {
        return e.kind == TraceEntry::Kind::Enter && e.handler == handler && e.at >= from;
    });
}

// A tick that falls due while handlers nest is served at the next pump below the bound or the
// next round of the loop: within one deal's length, a 50 ms pause and its two pumps.
constexpr milliseconds onTime = 60ms;

struct Played {
    forms::sim::Runtime sim;
    std::vector<StreamingRuntime::Line> lines;
    long presses = 0;
};

// Starts a game at 0 and plays the stream on it; the player clicks Exit at exitAt, if given.
void play(const Stream& stream, std::optional<milliseconds> exitAt, Played& played) {
    forms::sim::Runtime& sim = played.sim;
    StreamingRuntime player(sim, stream, exitAt);
    const test_support::FixedLocale locale;
    korvo::frmKorvo game(player, locale);
    sim.start(game);
    sim.click(Command3);
    sim.flush();
    while (!sim.ended() && sim.now() < stream.until) {
        sim.advance(std::max(player.nextMove() - sim.now(), 1ms));
        player.postDue();
    }
    sim.runUntilIdle();
    played.lines = player.timeLeftLines();
    played.presses = player.presses();
}

TEST(StreamTest, HeldKeysAndClickStreamsStayBoundedOnTimeAndPrompt) {
    const milliseconds played = 180s;
    const std::vector<Stream> streams = {
        {"Alt+S held, repeated every 40 ms", cmdSell, 'S', 40ms, 0ms, played},
        {"Alt+S pressed one by one, 100 a second (a macro key)", cmdSell, 'S', 10ms, 0ms, played},
        {"clicks on Sell every 10 ms", cmdSell, 0, 10ms, 0ms, played},
        {"Alt+B held, repeated every 40 ms", cmdBuy, 'B', 40ms, 0ms, played},
        {"clicks on Sell one by one, every 120 ms", cmdSell, 0, 120ms, 0ms, played},
        {"clicks on Start every 700 ms", Command3, 0, 700ms, 1s, played},
    };
    for (const Stream& stream : streams) {
        SCOPED_TRACE(stream.what);
        Played played;
        play(stream, std::nullopt, played);
        const forms::sim::Runtime& sim = played.sim;
        const Handler press = Handler::click(stream.button);
        const bool starts = stream.button == Command3;

        // A Sell pumps after its pause, so Sells faster than it nest up to the bound; no stream
        // goes further.
        if (stream.button == cmdSell && stream.every < 50ms) {
            EXPECT_EQ(sim.deepestPumpNesting(), forms::pumpNestingLimit);
        } else {
            EXPECT_LE(sim.deepestPumpNesting(), forms::pumpNestingLimit);
        }
        // Nothing is lost unseen: every press was either served or merged into a waiting one.
        EXPECT_EQ(dispatchesOf(sim.trace(), press) - (starts ? 1 : 0) +
                      static_cast<long>(sim.mergedPresses()),
                  played.presses);
        if (stream.every >= 100ms) {
            EXPECT_EQ(sim.mergedPresses(), 0u) << "a press made one by one was merged";
        }
        // No backlog: once the player lets go, at most the two presses that waited then run.
        EXPECT_LE(dispatchesOf(sim.trace(), press, stream.until + 1ms), 2);

        const auto& lines = played.lines;
        if (starts) {
            // Each Start shows a fresh line at once.
            const long fresh = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
                return line.text == timeLeftLine(59);
            });
            EXPECT_EQ(fresh, played.presses + 1);
        } else {
            // One game from the Start at 0: a line a second, and the stopped line at 60 s.
            for (int second = 1; second <= 60; ++second) {
                const std::string want = second < 60 ? timeLeftLine(59 - second) : "Time Left:  0 ";
                const auto shown = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
                    return line.text == want;
                });
                ASSERT_NE(shown, lines.end()) << want;
                EXPECT_GE(shown->at, milliseconds{1000 * second}) << want;
                EXPECT_LE(shown->at, milliseconds{1000 * second} + onTime) << want;
            }
        }

        // Exit in the middle of the stream ends the program within a second.
        const milliseconds exitAt = stream.until / 2;
        Played exited;
        play(stream, exitAt, exited);
        ASSERT_TRUE(exited.sim.ended());
        const auto& entries = exited.sim.trace().entries();
        const auto end = std::find_if(entries.begin(), entries.end(), [](const TraceEntry& e) {
            return e.kind == TraceEntry::Kind::End;
        });
        ASSERT_NE(end, entries.end());
        EXPECT_LE(end->at - exitAt, 1s);
    }
}

}  // namespace
}  // namespace window_test
