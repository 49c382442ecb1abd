/*
 * Checks when timer ticks run in the simulated runtime, to the millisecond of its virtual clock.
 * The tests start at instant 0 with tmrA as the one running timer, attach bodies or queue a click
 * where a handler must take time, then advance the clock and compare the instants of tick entries,
 * or the whole trace, with exact values.
 */
#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

using Times = std::vector<long long>;

class TimerTest : public SimTest {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {tmrA});
        // Whatever start and keepOnly recorded goes, so a test sees the entries of its own run.
        sim.trace().clear();
    }
};

TEST_F(TimerTest, TicksFallDueAtTheEndOfEachPeriod) {
    sim.advance(3500ms);

    EXPECT_EQ(entryTimes(sim.trace(), Handler::tick(tmrA)), (Times{1000, 2000, 3000}));
    EXPECT_EQ(sim.now(), 3500ms);
}

struct Switch {
    const char* what;
    forms::TimerId timer;
    bool enabledBefore;
    long long atMs;
    bool disableFirst;
    Times ticks;  // within the first 5000 ms
    friend void PrintTo(const Switch& s, std::ostream* os) { *os << s.what; }
};

class TimerSwitchTest : public TimerTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(TimerSwitchTest, EnablingCountsAPeriodFromNow) {
    const Switch& s = GetParam();
    keepOnly(sim, s.enabledBefore ? std::vector{s.timer} : std::vector<forms::TimerId>{});

    sim.advance(std::chrono::milliseconds{s.atMs});
    if (s.disableFirst) {
        // Off and on is what restarts the count: at 700 the next tick moves from 1000 to 1700,
        // while enabling alone leaves it at 1000.
        sim.setTimerEnabled(s.timer, false);
    }
    sim.setTimerEnabled(s.timer, true);
    // Advances just the rest of the window, so a case ends at 5000 whatever its atMs; tmrSlow
    // enabled at 300 ticks at 2800, and its next, at 5300, falls outside.
    sim.advance(5000ms - sim.now());

    EXPECT_EQ(entryTimes(sim.trace(), Handler::tick(s.timer)), s.ticks) << s.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerSwitchTest,
    ::testing::Values(
        Switch{"restart before the first tick", tmrA, true, 700, true, {1700, 2700, 3700, 4700}},
        Switch{"restart between ticks", tmrA, true, 2300, true, {1000, 2000, 3300, 4300}},
        Switch{"enabling an enabled timer keeps its period",
               tmrA,
               true,
               700,
               false,
               {1000, 2000, 3000, 4000, 5000}},
        Switch{"enabling a disabled timer", tmrSlow, false, 300, false, {2800}}));

TEST_F(TimerTest, DisablingDropsAWaitingTickAndARestartCountsFromTheRestart) {
    form.on(Handler::click(cmdGo), 1, [&] {
        sim.pause(1500ms);  // the tick due at 1000 now waits
        sim.setTimerEnabled(tmrA, false);
        sim.pump();
        form.mark("no tick at the pump");
        // The clock stands at 1500 here, so the next tick is due at 2500 and the one after at
        // 3500, beyond the advance to 3000.
        sim.setTimerEnabled(tmrA, true);
    });
    sim.click(cmdGo);

    sim.advance(3000ms);

    EXPECT_EQ(form.marks, Strings{"no tick at the pump"});
    EXPECT_EQ(entryTimes(sim.trace(), Handler::tick(tmrA)), Times{2500});
}

struct LateTick {
    const char* what;
    long long pauseMs;  // of a click dispatched at 0
    Times ticks;        // within the first 5000 ms
    friend void PrintTo(const LateTick& late, std::ostream* os) { *os << late.what; }
};

class LateTickTest : public TimerTest, public ::testing::WithParamInterface<LateTick> {};

// The tick after a late one is due a period after the late one was due, unless that instant has
// passed; then it is due a period after the late run. A pause of 1500 gives 1000 + 1000 = 2000,
// still ahead; a pause of 3500 is past 2000, so 3500 + 1000 = 4500.
TEST_P(LateTickTest, AMissedPeriodGivesOneTickAndThePeriodCountsOnByQtsRule) {
    const LateTick& late = GetParam();
    form.on(Handler::click(cmdGo), [&] { sim.pause(std::chrono::milliseconds{late.pauseMs}); });
    sim.click(cmdGo);

    sim.advance(5000ms);

    EXPECT_EQ(entryTimes(sim.trace(), Handler::tick(tmrA)), late.ticks) << late.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateTickTest,
    ::testing::Values(
        LateTick{"not late", 500, {1000, 2000, 3000, 4000, 5000}},
        LateTick{"late within its period: the next keeps its instant",
                 1500,
                 {1500, 2000, 3000, 4000, 5000}},
        LateTick{"several periods missed: one tick, the next a period later", 3500, {3500, 4500}},
        LateTick{"exactly one period late: the tick due then follows at once",
                 2000,
                 {2000, 2000, 3000, 4000, 5000}}));

TEST_F(TimerTest, ATimersTickNeverRunsNestedInItsOwnDispatch) {
    keepOnly(sim, {tmrA, tmrB});
    form.on(Handler::tick(tmrA), 1, [&] {
        sim.pause(1500ms);  // tmrA falls due again at 2000, tmrB has waited since 1000
        // tmrB runs nested here, but tmrA is still in its own body, so its tick is recorded as
        // skipped and not made up: the next comes at 2000 + 1000 = 3000.
        sim.pump();
    });

    sim.advance(3000ms);

    EXPECT_EQ(lines(), (Strings{
                           "@1000 > tick(tmrA)",
                           "@1000 | pause 1500ms",
                           "@2500 | pump 1",
                           "@2500 >> tick(tmrB)",
                           "@2500 << tick(tmrB)",
                           "@2500 >> tick(tmrA) skipped",
                           "@2500 < tick(tmrA)",
                           "@3000 > tick(tmrA)",
                           "@3000 < tick(tmrA)",
                       }));
    // The tick due at 1000 ran at 2500, when 2000 had passed, so the period counts from the run.
    EXPECT_EQ(sim.nextTickDue(tmrB), std::optional(3500ms));
}

}  // namespace
}  // namespace toy
