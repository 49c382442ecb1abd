// The loop's one announcement queue, on the virtual clock: what a platform's voice is handed, and
// at which instant, for texts posted, replaced and cancelled.

#include <functional>
#include <string>
#include <vector>

#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

using forms::sim::Said;

// Starts the form and then keeps none of its timers running, so that soonestDue can only come from
// an announcement.
class AnnouncementTest : public SimTest {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {});
    }
};

TEST(Announcements, TextsPostedWithinATenthOfASecondAreSaidTogetherAtItsEnd) {
    struct Case {
        const char* what;
        std::function<void(forms::sim::Runtime&)> steps;
        std::vector<Said> said;
    };
    const std::vector<Case> cases = {
        {"two topics, 40 ms apart, joined in posting order",
         [](auto& sim) {
             // The wait is counted from the first text: posted at 0 and 40 ms, both are said at
             // 100 ms.
             sim.announce(1, "one");
             sim.advance(40ms);
             sim.announce(2, "two");
         },
         {{100ms, "one. two"}}},
        {"a later text on a topic replaces the earlier one in its place",
         [](auto& sim) {
             sim.announce(1, "one");
             sim.announce(2, "two");
             sim.announce(1, "uno");
         },
         {{100ms, "uno. two"}}},
        {"a cancel drops its text, and what is posted after it keeps the first instant",
         [](auto& sim) {
             sim.announce(1, "one");
             sim.advance(50ms);
             // The cancel leaves the instant alone: "two" is posted at 60 ms and still said at 100
             // ms, not 160.
             sim.cancelAnnouncement(1);
             sim.advance(10ms);
             sim.announce(2, "two");
         },
         {{100ms, "two"}}},
        {"what is all cancelled says nothing",
         [](auto& sim) {
             sim.announce(1, "one");
             sim.cancelAnnouncement(1);
         },
         {}},
        {"a text posted once the others were said waits a tenth of a second of its own",
         [](auto& sim) {
             sim.announce(1, "one");
             // By 150 ms the first text has been said, so the next one starts a new wait and is
             // due at 250 ms.
             sim.advance(150ms);
             sim.announce(1, "one again");
         },
         {{100ms, "one"}, {250ms, "one again"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own runtime, so its clock starts at zero and no text is left over from
        // the case before.
        forms::sim::Runtime run;
        ToyForm toy{run};
        run.start(toy);
        c.steps(run);
        // Long enough for whatever the steps left waiting to fall due.
        run.advance(1000ms);
        EXPECT_EQ(run.said(), c.said);
    }
}

TEST_F(AnnouncementTest, ATextIsPendingUntilItsInstantComesAndTheLoopWakesForIt) {
    sim.announce(7, "seven");
    // One millisecond short of the due instant: topic 7 must still be pending, while topic 8,
    // which was never posted, must not be.
    sim.advance(99ms);
    EXPECT_TRUE(sim.announcementPending(7));
    EXPECT_FALSE(sim.announcementPending(8));
    EXPECT_EQ(sim.soonestDue(), forms::EventLoop::Instant{100ms});
    sim.advance(1ms);
    EXPECT_FALSE(sim.announcementPending(7));
    EXPECT_EQ(sim.said(), (std::vector<Said>{{100ms, "seven"}}));
    EXPECT_EQ(sim.soonestDue(), std::nullopt) << "no timer runs, and nothing waits to be said";
}

TEST_F(AnnouncementTest, NothingIsSaidOnceTheProgramHasEnded) {
    form.on(Handler::click(cmdGo), [this] {
        // Due at 100 ms, but the program ends in the same handler, so advancing the clock past
        // that instant must not say it. The second text is posted after the end and must stay
        // unsaid too.
        sim.announce(1, "going");
        sim.end();
    });
    sim.click(cmdGo);
    sim.advance(1000ms);
    sim.announce(2, "after the end");
    EXPECT_EQ(sim.said(), std::vector<Said>{});
}

}  // namespace
}  // namespace toy
