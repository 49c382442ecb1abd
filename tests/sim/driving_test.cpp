/*
 * Checks the calls with which a test drives the simulated runtime: clicks, access keys,
 * injections, time and the event loop. The fixture starts the toy form with its timers disabled,
 * so a trace holds just what a test posts until it enables one. Misuse must throw instead of
 * passing unnoticed, and input before a start must have no effect. The last part plays one long
 * scripted session twice and compares the traces.
 */
#include <stdexcept>

#include "tests/sim/sim_fixture.h"

namespace toy {
namespace {

class DrivingTest : public SimTest {
protected:
    void SetUp() override {
        sim.start(form);
        keepOnly(sim, {});
        // Comes last because the start itself leaves load in the trace, which calls() would then
        // report too.
        sim.trace().clear();
    }
};

struct Key {
    char letter;
    Strings calls;
    friend void PrintTo(const Key& k, std::ostream* os) { *os << k.letter; }
};

class AccessKeyTest : public DrivingTest, public ::testing::WithParamInterface<Key> {};

TEST_P(AccessKeyTest, ClicksTheButtonWhoseCaptionMarksTheLetter) {
    sim.pressAccessKey(GetParam().letter);
    sim.flush();

    EXPECT_EQ(calls(), GetParam().calls) << GetParam().letter;
}

// The caption is "&Go": the ampersand marks G, which matches in either case. The o is in the
// caption but unmarked, and the ampersand itself is no key, so both expect no call.
INSTANTIATE_TEST_SUITE_P(Letters, AccessKeyTest,
                         ::testing::Values(Key{'g', {"> click(cmdGo)"}},
                                           Key{'G', {"> click(cmdGo)"}}, Key{'o', {}},
                                           Key{'&', {}}));

TEST_F(DrivingTest, AccessKeyPressesMergeLikeClicksOnceTwoWait) {
    for (int i = 0; i < 4; ++i) {
        sim.pressAccessKey('g');
    }
    // The fifth press with no dispatch between them: two wait and the other three count as merged,
    // whether they came by key or by click.
    sim.click(cmdGo);
    sim.flush();

    EXPECT_EQ(calls(), Strings(2, "> click(cmdGo)"));
    EXPECT_EQ(sim.mergedPresses(), 3u);
}

TEST_F(DrivingTest, EventsForTheWrongKindOfControlAreTheTestsMistake) {
    EXPECT_THROW(sim.click(lblCaption), std::invalid_argument);
    EXPECT_THROW(sim.type(lblCarrier, "1"), std::invalid_argument);
    EXPECT_THROW(sim.atPump({Handler::click(txtUnits)}, Event::close()), std::invalid_argument);
    EXPECT_THROW(sim.atPump({Handler::changed(lblCaption)}, Event::close()), std::invalid_argument);
    EXPECT_THROW(sim.atPump({Handler::click(cmdGo)}, Event::click(Shape1)), std::invalid_argument);
    EXPECT_THROW(sim.atPump({Handler::click(cmdGo), 0, 1}, Event::close()), std::invalid_argument);
    EXPECT_THROW(sim.setSameInstantOrder({tmrA, tmrA}), std::invalid_argument);
}

TEST_F(DrivingTest, OnlyTheTestDrivesTheEventLoop) {
    form.on(Handler::click(cmdGo), [&] {
        EXPECT_THROW(sim.advance(10ms), std::logic_error);
        EXPECT_THROW(sim.flush(), std::logic_error);
        EXPECT_THROW(sim.runUntilIdle(), std::logic_error);
        // Shows that the handler ran to its end; without it the test would pass even if the click
        // were never dispatched.
        form.mark("done");
    });
    sim.click(cmdGo);
    sim.flush();

    EXPECT_EQ(form.marks, Strings{"done"});
}

TEST_F(DrivingTest, AHandlerThatOutrunsItsOwnTimerIsReportedNotLeftSpinning) {
    keepOnly(sim, {tmrA});
    // The pause is twice the timer's period of 1000 ms, so the next tick is due before this one
    // returns and the advance could never catch up.
    form.on(Handler::tick(tmrA), [&] { sim.pause(2000ms); });

    EXPECT_THROW(sim.advance(1000ms), std::runtime_error);
}

TEST(NotStartedTest, DrivingCallsDoNothingBeforeStart) {
    forms::sim::Runtime sim;
    sim.click(cmdGo);
    sim.closeWindow();
    sim.advance(1000ms);

    EXPECT_EQ(sim.now(), 0ms);
    EXPECT_FALSE(sim.shown());
    EXPECT_FALSE(sim.ended());
    EXPECT_TRUE(sim.trace().entries().empty());
}

TEST(RestartTest, ARuntimeStartsOneForm) {
    forms::sim::Runtime sim;
    ToyForm form{sim, {tmrA, tmrB}};
    sim.start(form);
    EXPECT_THROW(sim.start(form), std::logic_error);
}

// A sixty-second session with every kind of nesting: ticks that pump, draw and write, clicks
// and edits from the player, injections, and an Exit at the end.
Strings playSession() {
    forms::sim::Runtime sim;
    ToyForm form{sim, {tmrA, tmrB}};
    form.on(Handler::load(), [&] {
        sim.reseedRandom();
        sim.setTimerEnabled(tmrSlow, true);
    });
    form.on(Handler::tick(tmrA), [&] {
        sim.pump();
        sim.setText(lblCarrier, std::to_string(sim.nextRandom()));
        sim.pump();
    });
    form.on(Handler::tick(tmrB), [&] {
        sim.setText(lblCaption, sim.text(txtUnits));
        sim.pump();
    });
    form.on(Handler::tick(tmrSlow), [&] {
        sim.reseedRandom();
        sim.pause(10ms);
    });
    // The comparison is of text, which works because std::to_string writes six decimals:
    // "0.499999" sorts before "0.5" and "0.500000" after it.
    form.on(Handler::changed(lblCarrier),
            [&] { sim.setBackColour(Shape1, sim.text(lblCarrier) < "0.5" ? teal : paleCyan); });
    form.on(Handler::click(cmdGo), [&] {
        sim.pause(50ms);
        sim.pump();
        // The loop below advances 60 times 1000 ms, so the click posted after it runs past 59 s
        // and ends the session.
        if (sim.now() > 59s) {
            sim.end();
        }
    });

    sim.start(form);
    sim.setSameInstantOrder({tmrB, tmrA});
    for (int beat = 1; beat <= 12; ++beat) {
        sim.atPump({Handler::tick(tmrA), beat * 4, 1}, Event::click(cmdGo));
    }
    for (int second = 0; second < 60; ++second) {
        sim.advance(730ms);
        sim.type(txtUnits, std::to_string(second % 7));
        sim.advance(270ms);
    }
    sim.click(cmdGo);
    sim.runUntilIdle();
    EXPECT_TRUE(sim.ended());
    return sim.trace().lines();
}

TEST(DeterminismTest, TheSameScriptGivesTheSameTrace) {
    const Strings first = playSession();
    const Strings second = playSession();

    // Keeps two short or empty traces from passing as equal.
    EXPECT_GT(first.size(), 500u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace toy
