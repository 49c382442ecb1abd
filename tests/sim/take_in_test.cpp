// The loop under a platform whose take-in lasts, as the desktop's does when a flood of input keeps
// the X connection from running empty: the ticks that fall due amid it run there, before the
// input still to come, unless no round follows the take-in. The platform is then amid handing on
// one event, so nothing in those ticks may take in again.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event_loop.h"
#include "tests/support/toy_form.h"

namespace {

using namespace std::chrono_literals;

// A clock moved by hand, and a take-in that runs what the test hands it, as input read one by one.
class SlowTakeIn final : public forms::EventLoop::Platform, public forms::Voice {
public:
    forms::EventLoop::Instant clockNow() const override { return now; }
    void takeIn() override {
        ++takeIns;
        const std::vector<std::function<void()>> reading = std::move(toRead);
        toRead.clear();
        for (const auto& read : reading) {
            read();
        }
    }
    void sleep(std::chrono::milliseconds duration) override { now += duration; }
    void showText(forms::ControlId, std::string_view) override {}
    void showBackColour(forms::ControlId, forms::BgrColour) override {}
    void showInputProblem(forms::ControlId, std::string_view) override {}
    void showDescription(forms::ControlId, std::string_view) override {}
    forms::Voice& voice() override { return *this; }
    void say(std::string_view) override {}

    forms::EventLoop::Instant now{1h};
    std::vector<std::function<void()>> toRead;
    int takeIns = 0;
};

// A loop begun on the toy form, with tmrA alone running: one for each case of a table.
struct BegunLoop {
    BegunLoop() { loop.begin(form); }
    SlowTakeIn platform;
    forms::EventLoop loop{platform};
    toy::ToyForm form{loop, {toy::tmrA}};
};

class TakeInTest : public ::testing::Test {
protected:
    // One step of reading: the clock moves on, then the loop is told amid the take-in, then a
    // click on cmdOther joins the queue.
    void readAClickAfter(std::chrono::milliseconds took) {
        platform.toRead.push_back([this, took] {
            platform.now += took;
            loop.serveTicksAmidTakeIn();
            loop.postClick(toy::cmdOther);
        });
    }

    SlowTakeIn platform;
    forms::EventLoop loop{platform};
    toy::ToyForm form{loop, {toy::tmrA}};
};

TEST_F(TakeInTest, ATickThatFallsDueAmidTheTakeInRunsThereBeforeTheInputStillToCome) {
    loop.begin(form);
    form.trace.clear();
    // Each read costs 400 ms: tmrA (1000 ms) falls due amid the third.
    for (int read = 0; read < 4; ++read) {
        readAClickAfter(400ms);
    }
    // As a platform serves: its take-in, then the round.
    platform.takeIn();
    EXPECT_EQ(form.trace, (std::vector<std::string>{"tmrA", "/tmrA"}))
        << "the tick ran amid the take-in, before the clicks read after it";
    loop.runRound();
    EXPECT_EQ(form.trace, (std::vector<std::string>{"tmrA", "/tmrA", "cmdOther", "/cmdOther",
                                                    "cmdOther", "/cmdOther"}))
        << "two clicks of cmdOther wait, the others merged into them";
}

TEST_F(TakeInTest, AmidAPumpsTakeInTheTickNestsInThePumpOrWaitsAtTheBound) {
    struct Case {
        const char* what;
        int pumpsAround;  // pumps already dispatching around the one that takes in
        std::vector<std::string> trace;
    };
    const std::vector<Case> cases = {
        {"a pump inside the bound", 0, {"cmdGo", "  tmrA", "  /tmrA", "/cmdGo"}},
        {"a pump at the bound", forms::pumpNestingLimit, {"cmdGo", "/cmdGo", "tmrA", "/tmrA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BegunLoop begun;
        int level = 0;
        begun.form.on(forms::Handler::click(toy::cmdGo), [&] {
            if (level++ < c.pumpsAround) {
                begun.loop.postClick(toy::cmdGo);
                begun.loop.pump();
                return;
            }
            begun.platform.toRead.push_back([&] {
                begun.platform.now += 1500ms;
                begun.loop.serveTicksAmidTakeIn();
            });
            begun.loop.pump();
        });
        begun.form.trace.clear();
        begun.loop.postClick(toy::cmdGo);
        begun.loop.runRound();
        begun.loop.runRound();

        // Only the innermost click's trace and the tick are of the case.
        std::vector<std::string> seen;
        for (const std::string& step : begun.form.trace) {
            const std::size_t indent = step.find_first_not_of(' ');
            const std::string name = step.substr(indent);
            if (name == "tmrA" || name == "/tmrA") {
                const int depth = static_cast<int>(indent / 2) - c.pumpsAround;
                seen.push_back(std::string(depth > 0 ? 2 : 0, ' ') + name);
            } else if (static_cast<int>(indent / 2) == c.pumpsAround) {
                seen.push_back(name);
            }
        }
        EXPECT_EQ(seen, c.trace);
    }
}

TEST_F(TakeInTest, APumpInTicksServedAmidReadingTakesNothingInAndAnEndThereEndsTheProgram) {
    struct Case {
        const char* what;
        bool inAPump;  // amid a pump's take-in, or amid the platform's own reading
        int takeIns;
        std::vector<std::string> trace;
    };
    const std::vector<Case> cases = {
        {"amid a pump's take-in", true, 1, {"cmdGo", "  tmrA", "    cmdOther"}},
        {"amid the platform's own reading", false, 0, {"tmrA", "  cmdOther"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BegunLoop begun;
        begun.form.on(forms::Handler::tick(toy::tmrA), [&] { begun.loop.pump(); });
        begun.form.on(forms::Handler::click(toy::cmdOther), [&] { begun.loop.end(); });
        const auto readingAsTheTickFallsDue = [&] {
            begun.platform.now += 1500ms;
            EXPECT_TRUE(begun.loop.serveTicksAmidTakeIn());
        };
        begun.form.on(forms::Handler::click(toy::cmdGo), [&] {
            begun.platform.toRead.push_back(readingAsTheTickFallsDue);
            begun.loop.pump();
        });
        begun.form.trace.clear();
        if (c.inAPump) {
            begun.loop.postClick(toy::cmdGo);
            begun.loop.postClick(toy::cmdOther);
            begun.loop.runRound();
        } else {
            begun.loop.postClick(toy::cmdOther);
            readingAsTheTickFallsDue();
        }
        EXPECT_TRUE(begun.loop.ended()) << "the End in the pump's round ended the program";
        EXPECT_EQ(begun.platform.takeIns, c.takeIns) << "the tick's pump took nothing in";
        EXPECT_EQ(begun.form.trace, c.trace) << "only the handlers' entries: the End unwound them";
    }
}

}  // namespace
