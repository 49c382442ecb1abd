/*
 * Checks how the program's end unwinds the handlers that are running and stops everything after
 * it. An end(), or a close arriving at a pump, leaves each nested handler by an exception, and the
 * call that drives the loop still returns normally. The table reaches the end by three routes from
 * one click handler, whose marks show how far it got.
 */
#include <functional>

#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

using forms::ProgramEnded;

struct Ending {
    const char* what;
    // Arranges the end; the first click pumps, then writes lblCarrier.
    std::function<void(forms::sim::Runtime&, ToyForm&)> arrange;
    Strings marks;
    Strings lines;
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.what; }
};

class EndTest : public SimTest, public ::testing::WithParamInterface<Ending> {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {tmrA});
        sim.trace().clear();
        // Serves the first click only, so a case can give the second click its own body. The marks
        // stand on both sides of the pump and the write, the two calls from which an end can come.
        form.on(Handler::click(cmdGo), 1, [&] {
            form.mark("first click pumps");
            sim.pump();
            form.mark("first click writes");
            sim.setText(lblCarrier, "x");
            form.mark("first click ends");
        });
    }
};

TEST_P(EndTest, TheEndUnwindsTheRunningHandlersAndNothingRunsAfterIt) {
    const Ending& e = GetParam();
    sim.click(cmdGo);
    e.arrange(sim, form);

    // Less than tmrA's period, so no tick is due. Each end comes at instant 0 and the clock must
    // stay there, although 500 ms were asked for.
    sim.advance(500ms);

    EXPECT_TRUE(sim.ended()) << e.what;
    EXPECT_EQ(form.marks, e.marks) << e.what;
    EXPECT_EQ(lines(), e.lines) << e.what;

    const Strings ended = lines();
    sim.click(cmdGo);
    sim.type(txtUnits, "3");
    sim.advance(5000ms);
    sim.flush();
    sim.runUntilIdle();
    EXPECT_EQ(lines(), ended) << e.what << ": something ran after the end";
    EXPECT_EQ(sim.now(), 0ms) << e.what << ": the clock moved after the end";
    EXPECT_EQ(sim.text(txtUnits), "10") << e.what;
}

// In the traces the number of signs gives the nesting depth, and "(ended)" marks a handler left by
// unwinding. In the first case the second click runs at depth 2 inside pump 1, so both clicks
// close that way, the inner one first.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndTest,
    ::testing::Values(
        Ending{"end() in a click the pump dispatched",
               [](forms::sim::Runtime& sim, ToyForm& form) {
                   form.on(Handler::click(cmdGo), 2, [&] {
                       form.mark("second click ends the program");
                       sim.end();
                       form.mark("second click after end");
                   });
                   sim.click(cmdGo);
               },
               {"first click pumps", "second click ends the program"},
               {"@0 > click(cmdGo)", "@0 | pump 1", "@0 >> click(cmdGo)", "@0 || end",
                "@0 << click(cmdGo) (ended)", "@0 < click(cmdGo) (ended)"}},
        Ending{"the player closes the window while the first click pumps",
               [](forms::sim::Runtime& sim, ToyForm&) {
                   sim.atPump({Handler::click(cmdGo)}, Event::close());
               },
               {"first click pumps"},
               {"@0 > click(cmdGo)", "@0 | pump 1", "@0 | close", "@0 < click(cmdGo) (ended)"}},
        Ending{"end() in the change handler unwinds the write",
               [](forms::sim::Runtime& sim, ToyForm& form) {
                   // No second click waits here, so the pump finds nothing and the write is
                   // reached; its change handler runs nested inside setText.
                   form.on(Handler::changed(lblCarrier), [&] { sim.end(); });
               },
               {"first click pumps", "first click writes"},
               {"@0 > click(cmdGo)", "@0 | pump 1", "@0 >> changed(lblCarrier)", "@0 || end",
                "@0 << changed(lblCarrier) (ended)", "@0 < click(cmdGo) (ended)"}}));

TEST_F(EndTest, AHandlerThatCarriesOnAfterTheEndGetsNothingMoreRun) {
    form.on(Handler::click(cmdGo), 1, [&] {
        try {
            sim.end();
        } catch (const ProgramEnded&) {
            form.mark("caught the end");
        }
        // After the end the calls differ: a write runs no change handler and a pause leaves the
        // clock alone, but a pump or another end throws again. The expectations catch those, so
        // the handler reaches its last mark.
        sim.setText(lblCarrier, "x");
        EXPECT_THROW(sim.pump(), ProgramEnded);
        EXPECT_THROW(sim.end(), ProgramEnded);
        sim.pause(2000ms);
        form.mark("carried on");
    });
    form.on(Handler::changed(lblCarrier), [&] { form.mark("change handler"); });
    sim.click(cmdGo);
    sim.click(cmdGo);

    sim.advance(3000ms);

    EXPECT_EQ(form.marks, (Strings{"caught the end", "carried on"}));
    EXPECT_EQ(calls(), Strings{"> click(cmdGo)"});
    EXPECT_EQ(sim.now(), 0ms);
}

}  // namespace
}  // namespace toy
