/*
 * Checks events that a test plants with atPump at a chosen pump, named by handler, dispatch number
 * and pump number, both counted from 1. Marks written between the pumps show where the event ran.
 * An injected tick differs from a click: it is held back until its pump, it restarts the timer's
 * period, and it is skipped when the timer cannot run. unmetInjections() tells whether a chosen
 * pump never came.
 */
#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

class InjectionTest : public SimTest {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {tmrA});
        sim.trace().clear();
    }

    // tmrA's tick marks its number and each step between its three pumps.
    void tickWithThreePumps() {
        form.on(Handler::tick(tmrA), [&] {
            // Counts up before use, so the first tick marks "tick 1 a"; one body serves every
            // tick, hence the counter in the fixture.
            const std::string tick = "tick " + std::to_string(++ticks_) + " ";
            form.mark(tick + "a");
            sim.pump();
            form.mark(tick + "b");
            sim.pump();
            form.mark(tick + "c");
            sim.pump();
            form.mark(tick + "d");
        });
    }

private:
    int ticks_ = 0;
};

struct Injected {
    const char* what;
    PumpPoint where;
    Event event;
    Strings marks;
    friend void PrintTo(const Injected& i, std::ostream* os) { *os << i.what; }
};

class InjectedEventTest : public InjectionTest, public ::testing::WithParamInterface<Injected> {};

TEST_P(InjectedEventTest, IsDispatchedAtTheChosenPumpOfTheChosenDispatch) {
    const Injected& injected = GetParam();
    tickWithThreePumps();
    form.on(Handler::click(cmdGo), [&] { form.mark("click"); });
    form.on(Handler::changed(txtUnits), [&] { form.mark("edit " + sim.text(txtUnits)); });
    sim.atPump(injected.where, injected.event);

    // Long enough for two ticks of tmrA, at 1000 and 2000 ms, as the first case aims at the
    // second.
    sim.advance(2000ms);

    EXPECT_EQ(form.marks, injected.marks) << injected.what;
    EXPECT_EQ(sim.unmetInjections(), 0u) << injected.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InjectedEventTest,
    ::testing::Values(Injected{"a click at the second pump of the second tick",
                               {Handler::tick(tmrA), 2, 2},
                               Event::click(cmdGo),
                               {"tick 1 a", "tick 1 b", "tick 1 c", "tick 1 d", "tick 2 a",
                                "tick 2 b", "click", "tick 2 c", "tick 2 d"}},
                      Injected{"an edit at the third pump of the first tick",
                               {Handler::tick(tmrA), 1, 3},
                               Event::edit(txtUnits, "7"),
                               {"tick 1 a", "tick 1 b", "tick 1 c", "edit 7", "tick 1 d",
                                "tick 2 a", "tick 2 b", "tick 2 c", "tick 2 d"}},
                      Injected{"a close at the first pump of the first tick",
                               {Handler::tick(tmrA), 1, 1},
                               Event::close(),
                               {"tick 1 a"}}));

TEST_F(InjectionTest, PumpsOfAHandlerCalledDirectlyCountForTheDispatchedOne) {
    const auto bidSteps = [&] {
        sim.pump();
        form.mark("called handler between its pumps");
        sim.pump();
    };
    form.on(Handler::tick(tmrA), [&] {
        sim.pump();
        bidSteps();
    });
    form.on(Handler::click(cmdGo), [&] { form.mark("click"); });
    // The tick's own pump is number 1 and those in bidSteps are 2 and 3, because a plain call
    // opens no dispatch of its own. The click therefore comes after the mark between them.
    sim.atPump({Handler::tick(tmrA), 1, 3}, Event::click(cmdGo));

    sim.advance(1000ms);

    EXPECT_EQ(form.marks, (Strings{"called handler between its pumps", "click"}));
    EXPECT_EQ(calls(), (Strings{"> tick(tmrA)", ">> click(cmdGo)"}));
}

struct InjectedTick {
    const char* what;
    int pump;  // 0: no injection
    Strings marks;
    friend void PrintTo(const InjectedTick& t, std::ostream* os) { *os << t.what; }
};

class InjectedTickTest : public InjectionTest,
                         public ::testing::WithParamInterface<InjectedTick> {};

// tmrA and tmrB both fall due at 1000 ms and tmrA runs first. Left alone, tmrB nests at the first
// pump; an injection for pump 2 or 3 must hold it back until then. Either way it runs once, so its
// next tick is due at 2000.
TEST_P(InjectedTickTest, FallsDueAtItsPumpAndNotBeforeWithinThatDispatch) {
    const InjectedTick& t = GetParam();
    keepOnly(sim, {tmrA, tmrB});
    tickWithThreePumps();
    form.on(Handler::tick(tmrB), [&] { form.mark("bid"); });
    if (t.pump > 0) {
        sim.atPump({Handler::tick(tmrA), 1, t.pump}, Event::tick(tmrB));
    }

    sim.advance(1000ms);

    EXPECT_EQ(form.marks, t.marks) << t.what;
    EXPECT_EQ(calls(), (Strings{"> tick(tmrA)", ">> tick(tmrB)"})) << t.what;
    EXPECT_EQ(sim.nextTickDue(tmrB), std::optional(2000ms)) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InjectedTickTest,
    ::testing::Values(
        InjectedTick{"no injection: the tick due at the same instant runs at the first pump",
                     0,
                     {"tick 1 a", "bid", "tick 1 b", "tick 1 c", "tick 1 d"}},
        InjectedTick{
            "at the second pump", 2, {"tick 1 a", "tick 1 b", "bid", "tick 1 c", "tick 1 d"}},
        InjectedTick{
            "at the third pump", 3, {"tick 1 a", "tick 1 b", "tick 1 c", "bid", "tick 1 d"}}));

TEST_F(InjectionTest, AnInjectedTickInMidPeriodStartsItsNextPeriodThere) {
    form.on(Handler::click(cmdGo), [&] { sim.pump(); });
    sim.atPump({Handler::click(cmdGo), 1, 1}, Event::tick(tmrA));
    // The click runs at 400 ms and its pump injects the tick, so the next is due at 400 + 1000 =
    // 1400 and the one planned for 1000 is gone. The advance stops at 1900, before a third could
    // come.
    sim.advance(400ms);
    sim.click(cmdGo);

    sim.advance(1500ms);

    EXPECT_EQ(calls(), (Strings{"> click(cmdGo)", ">> tick(tmrA)", "> tick(tmrA)"}));
    EXPECT_EQ(entryTimes(sim.trace(), Handler::tick(tmrA)), (std::vector<long long>{400, 1400}));
}

TEST_F(InjectionTest, AnInjectedTickThatCannotRunIsTracedAsSkipped) {
    form.on(Handler::click(cmdGo), [&] { sim.pump(); });
    form.on(Handler::tick(tmrA), [&] { sim.pump(); });
    sim.atPump({Handler::click(cmdGo), 1, 1}, Event::tick(tmrSlow));  // disabled
    sim.atPump({Handler::tick(tmrA), 1, 1}, Event::tick(tmrA));       // its own dispatch
    sim.click(cmdGo);

    sim.advance(1000ms);

    EXPECT_EQ(lines(), (Strings{"@0 > click(cmdGo)", "@0 | pump 1", "@0 >> tick(tmrSlow) skipped",
                                "@0 < click(cmdGo)", "@1000 > tick(tmrA)", "@1000 | pump 1",
                                "@1000 >> tick(tmrA) skipped", "@1000 < tick(tmrA)"}));
    // A skipped tick leaves the timer alone: this due time comes from the real tick, 1000 + 1000.
    EXPECT_EQ(sim.nextTickDue(tmrA), std::optional(2000ms));
}

TEST_F(InjectionTest, AnInjectionWhosePumpNeverComesStaysUnmetAndHoldsNothingAfterwards) {
    form.on(Handler::click(cmdGo), [&] {
        // The pause makes tmrA overdue before pump 1, yet the injection meant for pump 2 holds the
        // tick back there. Once the click has returned the hold is over, and the tick runs from
        // the loop at depth 1 instead of nested.
        sim.pause(1500ms);
        sim.pump();
    });
    sim.atPump({Handler::click(cmdGo), 1, 2}, Event::tick(tmrA));
    sim.click(cmdGo);

    sim.runUntilIdle();

    EXPECT_EQ(sim.unmetInjections(), 1u);
    EXPECT_EQ(calls(), (Strings{"> click(cmdGo)", "> tick(tmrA)"}));
}

TEST(LoadInjectionTest, AnEventInjectedAtAPumpOfLoadWaitsUntilLoadReturns) {
    // Builds its own runtime because the fixture starts the form in SetUp, too early for a load
    // handler to be registered.
    forms::sim::Runtime sim;
    ToyForm form{sim, {tmrA, tmrB}};
    form.on(Handler::load(), [&] {
        sim.pump();
        form.mark("load done");
    });
    form.on(Handler::click(cmdGo), [&] { form.mark("click"); });
    sim.atPump({Handler::load(), 1, 1}, Event::click(cmdGo));

    sim.start(form);
    EXPECT_EQ(form.marks, Strings{"load done"});

    sim.flush();
    EXPECT_EQ(form.marks, (Strings{"load done", "click"}));
}

}  // namespace
}  // namespace toy
