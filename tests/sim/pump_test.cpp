/*
 * Checks the order in which a pump and the loop hand out what waits: due ticks before clicks, each
 * nested handler run to its end before the next. A pump, like a round of the loop, takes only what
 * was waiting when it began; later arrivals need another pump or round. A pause moves the virtual
 * clock without dispatching, which is how the tests make ticks fall due inside a handler. Marks
 * show how handlers interleave, and calls() shows their depth.
 */
#include <algorithm>
#include <string>

#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

using forms::sim::TraceEntry;

class PumpTest : public SimTest {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {tmrA});
        sim.trace().clear();
    }
};

TEST_F(PumpTest, RunsTheWaitingTicksThenTheWaitingClicksNestedEachToItsEnd) {
    form.on(Handler::click(cmdGo), 1, [&] {
        form.mark("outer click starts");
        // tmrA falls due at 1000 ms, after both clicks were posted, yet the pump runs its tick
        // before the second click: ticks go first, whatever arrived earlier.
        sim.pause(1200ms);
        sim.pump();
        form.mark("outer click ends");
    });
    form.on(Handler::click(cmdGo), 2, [&] { form.mark("inner click"); });
    form.on(Handler::tick(tmrA), [&] {
        form.mark("tick starts");
        form.mark("tick ends");
    });
    sim.click(cmdGo);
    sim.click(cmdGo);

    sim.runUntilIdle();

    EXPECT_EQ(calls(), (Strings{"> click(cmdGo)", ">> tick(tmrA)", ">> click(cmdGo)"}));
    EXPECT_EQ(form.marks, (Strings{"outer click starts", "tick starts", "tick ends", "inner click",
                                   "outer click ends"}));
}

TEST_F(PumpTest, AnEventArrivingWhileThePumpDispatchesWaitsForTheNextPump) {
    form.on(Handler::click(cmdGo), 1, [&] {
        sim.pump();  // dispatches the second click
        form.mark("between the pumps");
        sim.pump();  // dispatches what arrived during the first
    });
    form.on(Handler::click(cmdGo), 2, [&] {
        sim.click(cmdGo);
        sim.pause(1500ms);  // tmrA falls due
        form.mark("second click");
    });
    form.on(Handler::click(cmdGo), 3, [&] { form.mark("third click"); });
    form.on(Handler::tick(tmrA), [&] { form.mark("tick"); });
    sim.click(cmdGo);
    sim.click(cmdGo);

    sim.runUntilIdle();

    EXPECT_EQ(form.marks, (Strings{"second click", "between the pumps", "tick", "third click"}));
    EXPECT_EQ(calls(),
              (Strings{"> click(cmdGo)", ">> click(cmdGo)", ">> tick(tmrA)", ">> click(cmdGo)"}));
}

TEST_F(PumpTest, ATickFallingDueWhileThePumpDispatchesTicksWaitsForTheNextPump) {
    keepOnly(sim, {tmrA, tmrSlow});  // tmrSlow falls due at 2500
    form.on(Handler::click(cmdGo), [&] {
        sim.pause(1000ms);
        sim.pump();  // dispatches tmrA's tick, during which tmrSlow falls due
        form.mark("between the pumps");
        sim.pump();
    });
    // Runs from 1000 to 3000 ms, so tmrSlow falls due at 2500 inside the first pump. Registered
    // for one tick only, so a further tick of tmrA leaves no mark.
    form.on(Handler::tick(tmrA), 1, [&] {
        sim.pause(2000ms);
        form.mark("tick A");
    });
    form.on(Handler::tick(tmrSlow), [&] { form.mark("tick slow"); });
    sim.click(cmdGo);

    sim.runUntilIdle();

    EXPECT_EQ(form.marks, (Strings{"tick A", "between the pumps", "tick slow"}));
}

TEST_F(PumpTest, AnEventPostedDuringARoundOfTheLoopWaitsForTheNextRound) {
    // Only the first click posts another, so the chain ends with the second flush.
    form.on(Handler::click(cmdGo), 1, [&] { sim.click(cmdGo); });

    sim.click(cmdGo);
    sim.flush();
    EXPECT_EQ(calls(), Strings{"> click(cmdGo)"});

    sim.flush();
    EXPECT_EQ(calls(), (Strings{"> click(cmdGo)", "> click(cmdGo)"}));
}

TEST_F(PumpTest, APumpAtTheNestingBoundDispatchesNothingAndWhatWaitsRunsLaterInOrder) {
    // Three times the bound, so that one run of nested pumps cannot take all the clicks and some
    // are left to the loop.
    constexpr int clicks = 3 * forms::pumpNestingLimit;
    int dispatched = 0;
    form.on(Handler::click(cmdGo), [&] {
        const int number = ++dispatched;
        form.mark(std::to_string(number));
        // The last click posts nothing; otherwise the loop would never be idle. So the last edit
        // carries clicks - 1.
        if (number < clicks) {
            sim.type(txtUnits, std::to_string(number));  // a player's event that waits behind it
            sim.click(cmdGo);
        }
        // Dispatches the edit and the click just posted, one level deeper, until the bound is
        // reached. There it dispatches nothing, the handlers return one after another and the
        // waiting click runs later.
        sim.pump();
    });
    sim.click(cmdGo);

    sim.runUntilIdle();

    EXPECT_EQ(sim.deepestPumpNesting(), forms::pumpNestingLimit);
    Strings inOrder;
    for (int number = 1; number <= clicks; ++number) {
        inOrder.push_back(std::to_string(number));
    }
    EXPECT_EQ(form.marks, inOrder) << "every click ran, in the order of posting";
    EXPECT_EQ(sim.text(txtUnits), std::to_string(clicks - 1));
    const auto& entries = sim.trace().entries();
    const auto boundPumps = std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.kind == TraceEntry::Kind::BoundPump;
    });
    EXPECT_GT(boundPumps, 0);
    for (const TraceEntry& entry : entries) {
        if (entry.kind == TraceEntry::Kind::Enter) {
            // The outermost click is entered by the loop and each nested pump adds one level,
            // which gives the bound plus one.
            EXPECT_LE(entry.depth, forms::pumpNestingLimit + 1);
        }
    }
}

struct PauseCase {
    const char* what;
    bool pumpAfterPause;
    Strings calls;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.what; }
};

class PauseTest : public PumpTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, APauseDispatchesNothingButLetsTicksFallDue) {
    const PauseCase& c = GetParam();
    form.on(Handler::click(cmdGo), 1, [&] {
        // Spans two periods of tmrA, ending at 1000 and 2000 ms, but just one tick waits. It runs
        // at 2500 and the next is due one period after that run, at 3500, not at 3000.
        sim.pause(2500ms);
        form.mark("after the pause");
        if (c.pumpAfterPause) {
            sim.pump();
        }
    });
    form.on(Handler::tick(tmrA),
            [&] { form.mark("tick at " + std::to_string(sim.now().count())); });
    sim.click(cmdGo);
    sim.click(cmdGo);

    sim.runUntilIdle();

    EXPECT_EQ(calls(), c.calls) << c.what;
    EXPECT_EQ(form.marks, (Strings{"after the pause", "tick at 2500"})) << c.what;
    // Idle means that nothing waits; the clock is not moved on to the next due tick.
    EXPECT_EQ(sim.now(), 2500ms);
    EXPECT_EQ(sim.nextTickDue(tmrA), std::optional(3500ms));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseTest,
    ::testing::Values(PauseCase{"a pump after the pause runs what fell due",
                                true,
                                {"> click(cmdGo)", ">> tick(tmrA)", ">> click(cmdGo)"}},
                      PauseCase{"without a pump it runs before the click that was already waiting",
                                false,
                                {"> click(cmdGo)", "> tick(tmrA)", "> click(cmdGo)"}}));

struct OrderCase {
    const char* what;
    std::vector<forms::TimerId> order;
    bool firstPumps;
    Strings calls;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }
};

class SameInstantTest : public SimTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SameInstantTest, TicksDueAtOneInstantWaitInTheChosenOrder) {
    const OrderCase& c = GetParam();
    sim.start(form);
    keepOnly(sim, {tmrA, tmrB});
    sim.trace().clear();
    // An empty list leaves setSameInstantOrder uncalled, so those cases check the default.
    if (!c.order.empty()) {
        sim.setSameInstantOrder(c.order);
    }
    // Both handlers pump, so whichever comes first nests the other, and the second one's pump
    // finds nothing left.
    if (c.firstPumps) {
        form.on(Handler::tick(tmrA), [&] { sim.pump(); });
        form.on(Handler::tick(tmrB), [&] { sim.pump(); });
    }

    sim.advance(1000ms);

    EXPECT_EQ(calls(), c.calls) << c.what;
}

// In the third case tmrA is not listed and so follows tmrB; tmrSlow is listed but disabled, so it
// never appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameInstantTest,
    ::testing::Values(
        OrderCase{
            "by default the order of the timer rows", {}, false, {"> tick(tmrA)", "> tick(tmrB)"}},
        OrderCase{"the order a test sets", {tmrB, tmrA}, false, {"> tick(tmrB)", "> tick(tmrA)"}},
        OrderCase{"timers not listed follow in row order",
                  {tmrSlow, tmrB},
                  false,
                  {"> tick(tmrB)", "> tick(tmrA)"}},
        OrderCase{"the second runs nested at the first one's pump",
                  {tmrB, tmrA},
                  true,
                  {"> tick(tmrB)", ">> tick(tmrA)"}},
        OrderCase{"nested in row order by default", {}, true, {"> tick(tmrA)", ">> tick(tmrB)"}}));

}  // namespace
}  // namespace toy
