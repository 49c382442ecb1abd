/*
 * Checks what start() leaves behind: controls and timers built from their rows, load run first and
 * the window shown after it. No fixture starts the runtime here, so a test can register its load
 * handler before calling start(). Clicks and ticks that come up during load wait until it has
 * returned.
 */
#include <optional>

#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

using forms::Paint;

using StartUpTest = SimTest;

TEST_F(StartUpTest, BuildsEveryControlAndTimerFromItsRow) {
    sim.start(form);

    EXPECT_EQ(sim.text(lblCaption), "Caption");
    EXPECT_EQ(sim.text(lblCarrier), "");
    EXPECT_EQ(sim.text(cmdGo), "&Go");
    EXPECT_EQ(sim.text(txtUnits), "10");
    EXPECT_EQ(sim.backColour(lblCaption), Paint::fixed(paleCyan));
    EXPECT_EQ(sim.backColour(lblCarrier), Paint::windowBackground());
    EXPECT_EQ(sim.backColour(cmdGo), Paint::fixed(goGreen));
    EXPECT_EQ(sim.inputProblem(txtUnits), "");
    EXPECT_EQ(sim.nextTickDue(tmrA), std::optional(1000ms));
    EXPECT_EQ(sim.nextTickDue(tmrB), std::optional(1000ms));
    EXPECT_FALSE(sim.timerEnabled(tmrSlow));
    EXPECT_EQ(sim.nextTickDue(tmrSlow), std::nullopt);
    EXPECT_TRUE(sim.shown());
    EXPECT_EQ(calls(), Strings{"> load"});
}

TEST_F(StartUpTest, NothingIsDispatchedBeforeLoadReturns) {
    form.on(Handler::load(), [&] {
        form.mark(sim.shown() ? "shown" : "not shown");
        sim.click(cmdGo);
        sim.pause(1500ms);  // both timers fall due meanwhile
        // Finds a click and two due ticks waiting and still runs none of them, because load has
        // not returned.
        sim.pump();
        form.mark("load done");
    });
    form.on(Handler::click(cmdGo), [&] { form.mark("click"); });

    sim.start(form);
    EXPECT_EQ(form.marks, (Strings{"not shown", "load done"}));
    EXPECT_EQ(calls(), Strings{"> load"});

    sim.flush();
    EXPECT_EQ(calls(), (Strings{"> load", "> tick(tmrA)", "> tick(tmrB)", "> click(cmdGo)"}));
    // The click was posted at 0 but runs at 1500, as the pause moved the clock and flush does not.
    EXPECT_EQ(entryTimes(sim.trace(), Handler::click(cmdGo)), std::vector<long long>{1500});
}

TEST_F(StartUpTest, AWriteInsideLoadStillRunsTheChangeHandler) {
    // A write runs its change handler directly instead of queueing it, so the wait for load does
    // not apply.
    form.on(Handler::load(), [&] { sim.setText(lblCarrier, "ready"); });

    sim.start(form);

    EXPECT_EQ(calls(), (Strings{"> load", ">> changed(lblCarrier)"}));
}

TEST_F(StartUpTest, AnEndInLoadLeavesTheWindowUnshownAndRunsNothing) {
    form.on(Handler::load(), [&] {
        sim.end();
        form.mark("after end");
    });

    // Returns normally: the exception that unwinds load does not reach the test.
    sim.start(form);
    sim.click(cmdGo);
    sim.advance(5000ms);

    EXPECT_TRUE(sim.ended());
    EXPECT_FALSE(sim.shown());
    EXPECT_TRUE(form.marks.empty());
    EXPECT_EQ(calls(), Strings{"> load"});
    EXPECT_EQ(sim.now(), 0ms);
}

}  // namespace
}  // namespace toy
