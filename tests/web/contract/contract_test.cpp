/*
 * Exercises the web form runtime through real page elements, checking which handlers run, when,
 * and how deeply nested. The contract_ functions act on the page or read it back, and a click or
 * key made that way waits in the runtime's queue until app.round() or, inside a handler,
 * app.pump() serves it. ToyForm records handlers in form.trace: a name on entry, the name with a
 * slash on return, two spaces deeper when nested. The tests set its on... hooks to script what a
 * handler does, then compare the whole trace. app.start(form) has to come before the page is
 * touched.
 */
#include <emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "forms/web/runtime.h"
#include "tests/qt/toy_form.h"

// The toy-form cases of the other two backends, on the DOM. The player acts through the page's
// own listeners: a click, an input event or a key press dispatched on the element, which the
// listener posts to the runtime's queue.
namespace {

using forms::ControlId;
using std::chrono::milliseconds;
using Trace = std::vector<std::string>;

extern "C" {
// C linkage keeps these names unmangled, so that code outside C++ can supply them. The ones
// returning char* hand over a heap string that the caller must free; here they go through taken().
void contract_click(std::size_t index);
void contract_type(std::size_t index, const char* value);
int contract_access_key(int letter, int repeated);
int contract_visible(std::size_t index);
char* contract_rect(std::size_t index);
char* contract_focused();
int contract_closed_notice();
char* contract_problem(std::size_t index);
void contract_done(int failed);
}

// Takes ownership of a string from the page: it copies, then frees, so the pointer is dead
// afterwards. The text must come from malloc and must not be null, since std::string cannot be
// built from null.
std::string taken(char* text) {
    std::string copy(text);
    std::free(text);
    return copy;
}

// Leaves the click waiting; no handler has run when this returns, which lets a test post several
// events before one round.
void domClick(ControlId id) {
    contract_click(id.index);
}

void domType(ControlId id, const char* value) {
    contract_type(id.index, value);
}

// Alt with a letter; true if the page left the browser its own action for the press.
bool domAccessKey(char letter, bool repeated) {
    return contract_access_key(letter, repeated) != 0;
}

// Reads the page itself, not the runtime's own record of the control.
bool domVisible(ControlId id) {
    return contract_visible(id.index) != 0;
}

std::string domRect(ControlId id) {
    return taken(contract_rect(id.index));
}

std::string focusedName() {
    return taken(contract_focused());
}

bool closedNoticeShown() {
    return contract_closed_notice() != 0;
}

// GoogleTest builds a new fixture for each test, so the queue, timers, hooks and trace do not
// carry over from one test to the next. They do carry over between the cases of a table looped
// inside one test.
class ContractTest : public testing::Test {
protected:
    // Runs of the handler at any depth.
    long runsOf(const std::string& handler) const {
        // Strips the indentation, so a nested "  cmdGo" counts as well as "cmdGo", while the
        // closing "/cmdGo" does not. An entry must hold more than spaces: otherwise
        // find_first_not_of gives npos and substr throws.
        return std::count_if(form.trace.begin(), form.trace.end(), [&](const std::string& entry) {
            return entry.substr(entry.find_first_not_of(' ')) == handler;
        });
    }

    // The player's click, then one round of the loop, which serves it.
    void clickAndServe(ControlId id) {
        domClick(id);
        app.round();
    }

    // The order of these two members matters: form is constructed with a reference to app, so app
    // must be built first and destroyed last.
    forms::web::Runtime app;
    toy::ToyForm form{app};
};

TEST_F(ContractTest, TheWindowIsBuiltFromTheTableInCssPixels) {
    app.start(form);
    const std::vector<std::pair<ControlId, std::string>> cases = {
        {toy::control::caption, "20 20 120 25"},
        {toy::control::units, "20 80 89 25"},
        {toy::control::frame, "154 72 101 55"},
        {toy::control::go, "160 80 89 41"},
    };
    for (const auto& [control, rect] : cases) {
        EXPECT_EQ(domRect(control), rect) << "control " << control.index;
    }
    EXPECT_FALSE(domVisible(toy::control::hidden));
    EXPECT_TRUE(domVisible(toy::control::caption));
    // The lowest tab index among the controls that take the focus.
    EXPECT_EQ(focusedName(), "cmdGo");
}

struct WriteCase {
    const char* what;
    ControlId control;
    const char* before;
    const char* written;
    const char* changeHandler;  // empty: no change handler runs
};

// The write happens inside a click handler, so the trace shows whether the change handler ran
// before setText returned or was put off until later.
TEST_F(ContractTest, ChangeRunsInsideTheWriteAndOnlyOnARealChange) {
    const std::vector<WriteCase> cases = {
        {"a real change of a label that raises change", toy::control::carrier, "", "1.5",
         "lblCarrier_Change"},
        {"the text the label already holds", toy::control::carrier, "1.5", "1.5", ""},
        {"emptying an empty label", toy::control::carrier, "", "", ""},
        {"a label that raises no change", toy::control::caption, "Caption", "Other", ""},
        {"a text box that raises change", toy::control::units, "10", "12", "txtUnits_Change"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        app.start(form);
        std::string seenInsideChange;
        form.onChanged = [&](ControlId control) { seenInsideChange = app.text(control); };
        app.setText(c.control, c.before);
        // Setting the starting text may itself be a change that runs the hook; without this the
        // value it saw could pass for that of the write under test.
        seenInsideChange.clear();
        form.onClick[toy::control::go.index] = [&] {
            app.setText(c.control, c.written);
            form.trace.push_back("  written");
        };
        form.trace.clear();

        clickAndServe(toy::control::go);

        const std::string change = c.changeHandler;
        // For the carrier going from "" to "1.5" this gives cmdGo, lblCarrier_Change,
        // /lblCarrier_Change, written, /cmdGo: the change handler has finished before the line
        // after setText runs.
        const Trace expected =
            change.empty() ? Trace{"cmdGo", "  written", "/cmdGo"}
                           : Trace{"cmdGo", "  " + change, "  /" + change, "  written", "/cmdGo"};
        EXPECT_EQ(form.trace, expected);
        EXPECT_EQ(app.text(c.control), c.written);
        if (!change.empty()) {
            EXPECT_EQ(seenInsideChange, c.written);
        }
    }
}

// Both edits are made before the one round. The first change must still see "105", although the
// box has already moved on to "10", so edits may be neither merged nor read late.
TEST_F(ContractTest, PlayersEditOfATextBoxThatRaisesChangeRunsChangeForEachEdit) {
    app.start(form);
    std::vector<std::string> seen;
    form.onChanged = [&](ControlId control) { seen.push_back(app.text(control)); };

    domType(toy::control::units, "105");
    domType(toy::control::units, "10");
    app.round();

    EXPECT_EQ(seen, (std::vector<std::string>{"105", "10"}));
}

TEST_F(ContractTest, PumpRunsAWaitingClickNestedAndToItsEnd) {
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        domClick(toy::control::other);
        form.trace.push_back("  queued");
        app.pump();
        form.trace.push_back("  pumped");
    };
    form.trace.clear();

    clickAndServe(toy::control::go);

    EXPECT_EQ(form.trace,
              (Trace{"cmdGo", "  queued", "  cmdOther", "  /cmdOther", "  pumped", "/cmdGo"}));
}

// The end leaves the handlers as a forms::ProgramEnded exception. It passes through cmdOther, the
// pump and cmdGo, which is why the expected trace has no closing entries and no "  pumped".
TEST_F(ContractTest, AnEndArrivingAtAPumpUnwindsThePumpingHandlerAndNothingRunsAfter) {
    app.start(form);
    form.onClick[toy::control::other.index] = [&] { app.end(); };
    form.onClick[toy::control::go.index] = [&] {
        app.setTimerEnabled(toy::timer::fast, true);
        domClick(toy::control::other);
        app.pump();
        form.trace.push_back("  pumped");
    };
    form.trace.clear();

    clickAndServe(toy::control::go);

    EXPECT_TRUE(app.ended());
    EXPECT_TRUE(closedNoticeShown());
    // Neither the running timer nor anything posted reaches the form any more.
    app.postClick(toy::control::go);
    // The condition never holds, so only the time limit can end the wait by itself; two periods
    // are enough for the enabled timer to fall due if it were still served.
    app.roundsUntil([] { return false; }, milliseconds{2 * toy::fastIntervalMs});
    EXPECT_EQ(form.trace, (Trace{"cmdGo", "  cmdOther"}));
}

TEST_F(ContractTest, EndInLoadNeverShowsTheWindow) {
    // The hook is set before start because start is what runs load. The exception leaves load
    // early, hence "load" without "/load".
    form.onLoad = [&] { app.end(); };

    app.start(form);

    EXPECT_TRUE(app.ended());
    EXPECT_TRUE(closedNoticeShown());
    EXPECT_EQ(form.trace, (Trace{"load"}));
}

// Here the handler swallows the exception and returns normally, so "/cmdGo" does appear, unlike
// when the end unwinds it.
TEST_F(ContractTest, AHandlerThatCarriesOnAfterTheEndGetsNothingMoreRun) {
    app.start(form);
    bool pumpThrew = false;
    bool endThrew = false;
    form.onClick[toy::control::go.index] = [&] {
        try {
            app.end();
        } catch (const forms::ProgramEnded&) {
        }
        // These two calls stand outside any try block: after the end they must be quietly
        // accepted, since an exception here would leave both flags false.
        app.postClick(toy::control::other);
        app.setText(toy::control::carrier, "changed");
        try {
            app.pump();
        } catch (const forms::ProgramEnded&) {
            pumpThrew = true;
        }
        try {
            app.end();
        } catch (const forms::ProgramEnded&) {
            endThrew = true;
        }
    };
    form.trace.clear();

    clickAndServe(toy::control::go);

    EXPECT_TRUE(pumpThrew);
    EXPECT_TRUE(endThrew);
    EXPECT_EQ(form.trace, (Trace{"cmdGo", "/cmdGo"}))
        << "no change handler, no click after the end";
}

TEST_F(ContractTest, APumpInLoadDispatchesNothingAndAWriteThereStillRunsTheChangeHandler) {
    form.onLoad = [&] {
        // Keeps ticks of the fast timer out of the trace, which is compared as a whole.
        app.setTimerEnabled(toy::timer::fast, false);
        domClick(toy::control::go);
        app.pump();
        app.setText(toy::control::carrier, "1.5");
    };

    app.start(form);
    EXPECT_EQ(form.trace, (Trace{"load", "  lblCarrier_Change", "  /lblCarrier_Change", "/load"}));
    app.round();
    EXPECT_EQ(runsOf("cmdGo"), 1) << "the click made in load waits for the loop";
}

TEST_F(ContractTest, ATimerThatMissedSeveralPeriodsGetsOneTick) {
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        app.setTimerEnabled(toy::timer::fast, true);
        app.pause(milliseconds{3 * toy::fastIntervalMs + 20});
    };
    // The first tick stops the timer, so no new period can add a tick during the extra rounds; a
    // second run could come only from the periods missed in the pause.
    form.onTick = [&] { app.setTimerEnabled(toy::timer::fast, false); };
    form.trace.clear();

    clickAndServe(toy::control::go);
    app.round();
    app.round();

    EXPECT_EQ(runsOf("tmrFast"), 1);
}

TEST_F(ContractTest, EachPressOfTheAccessKeyRunsTheHandlerAndKeepsTheBrowsersActionAway) {
    app.start(form);
    form.trace.clear();

    for (long press = 1; press <= 3; ++press) {
        // False means the page claimed the key press. A round follows each press, so the count
        // must rise by exactly one each time.
        EXPECT_FALSE(domAccessKey('G', false));
        app.round();
        EXPECT_EQ(runsOf("cmdGo"), press) << "after press " << press;
    }
    EXPECT_TRUE(domAccessKey('Q', false)) << "a letter no caption marks is the browser's";
}

TEST_F(ContractTest, ANewCaptionBringsItsOwnAccessKey) {
    app.start(form);
    // The ampersand marks the letter after it as the access key, here H.
    app.setText(toy::control::go, "&Hop");
    form.trace.clear();

    EXPECT_TRUE(domAccessKey('G', false)) << "the old letter is the browser's again";
    EXPECT_FALSE(domAccessKey('H', false));
    app.round();

    EXPECT_EQ(runsOf("cmdGo"), 1);
}

// No round runs between the four key events, so the first press is still waiting when the repeats
// arrive and they are dropped. The last one is a fresh press and queues, giving two runs.
TEST_F(ContractTest, ARepeatedAccessKeyDoesNotQueueBehindAPressStillWaiting) {
    app.start(form);
    form.trace.clear();

    domAccessKey('G', false);
    domAccessKey('G', true);
    domAccessKey('G', true);
    domAccessKey('G', false);
    app.round();

    EXPECT_EQ(runsOf("cmdGo"), 2) << "the two presses of their own, not the repeats";
}

TEST_F(ContractTest, APumpServesWhatWaitedTicksFirstAndLeavesWhatCameMeanwhile) {
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        app.setTimerEnabled(toy::timer::fast, true);
        // The click is posted before the timer falls due, yet the tick is expected first: the
        // order in a pump goes by kind, not by arrival.
        domClick(toy::control::other);
        app.pause(milliseconds{toy::fastIntervalMs + 20});
        app.pump();
        form.trace.push_back("  pumped");
        app.setTimerEnabled(toy::timer::fast, false);
    };
    form.onClick[toy::control::other.index] = [&] { domClick(toy::control::other); };
    form.trace.clear();

    clickAndServe(toy::control::go);

    // The click that cmdOther's handler posted waits for the next round.
    EXPECT_EQ(form.trace, (Trace{"cmdGo", "  tmrFast", "  /tmrFast", "  cmdOther", "  /cmdOther",
                                 "  pumped", "/cmdGo"}));
    // Without its hook cmdOther no longer posts a new click, so the next round serves the one left
    // over and the count stops at two.
    form.onClick.clear();
    app.round();
    EXPECT_EQ(runsOf("cmdOther"), 2);
}

// Each run posts the next click before it pumps, so the pumps nest as far as they are allowed.
// With a limit of L, the round starts run 1 and L pumps nest runs 2 to L+1; the pump in run L+1
// dispatches nothing, and its click waits until the stack has unwound.
TEST_F(ContractTest, APumpAtTheNestingBoundDispatchesNothingAndTheClicksRunLaterInOrder) {
    constexpr int clicks = 3 * forms::pumpNestingLimit;
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    std::vector<int> order;
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        // A copy is needed because runs goes on growing in the handlers nested below this one.
        const int run = ++runs;
        order.push_back(run);
        deepest = std::max(deepest, ++depth);
        if (run < clicks) {
            domClick(toy::control::go);
        }
        app.pump();
        --depth;
    };

    domClick(toy::control::go);
    ASSERT_TRUE(app.roundsUntil([&] { return runs == clicks; }, milliseconds{5000}));

    EXPECT_EQ(deepest, forms::pumpNestingLimit + 1) << "handlers nested, the outermost included";
    std::vector<int> inOrder(clicks);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(order, inOrder);
}

TEST_F(ContractTest, AChangeHandlerRunByAWriteCountsNoLevelOfTheBound) {
    app.start(form);
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    // Each Go writes the carrier, whose change handler pumps: writes and pumps nest in turn,
    // and the bound counts the pumps alone.
    form.onChanged = [&](ControlId) { app.pump(); };
    form.onClick[toy::control::go.index] = [&] {
        const int run = ++runs;
        deepest = std::max(deepest, ++depth);
        if (run < 2 * forms::pumpNestingLimit) {
            domClick(toy::control::go);
        }
        // Writing the run number makes each text differ from the one before. A repeated text would
        // be no change, so no change handler would run and nothing would pump.
        app.setText(toy::control::carrier, std::to_string(run));
        --depth;
    };

    domClick(toy::control::go);
    ASSERT_TRUE(
        app.roundsUntil([&] { return runs == 2 * forms::pumpNestingLimit; }, milliseconds{5000}));

    EXPECT_EQ(deepest, forms::pumpNestingLimit + 1);
}

TEST_F(ContractTest, APauseDispatchesNothing) {
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        app.setTimerEnabled(toy::timer::fast, true);
        domClick(toy::control::other);
        app.pause(milliseconds{2 * toy::fastIntervalMs});
        form.trace.push_back("  paused");
        // Disabled while its tick is already due, so the later round must find the click but no
        // tick.
        app.setTimerEnabled(toy::timer::fast, false);
    };
    form.trace.clear();

    clickAndServe(toy::control::go);

    EXPECT_EQ(form.trace, (Trace{"cmdGo", "  paused", "/cmdGo"}));
    app.round();
    EXPECT_EQ(runsOf("cmdOther"), 1);
    EXPECT_EQ(runsOf("tmrFast"), 0) << "disabled before the round: its tick is dropped";
}

// One period and a margin of 30 ms, so that the timer is surely due after the pause.
constexpr milliseconds pastDue{toy::fastIntervalMs + 30};

// One way of handling the timer before a pump, and whether that pump should then run a tick.
struct TickAtPumpCase {
    const char* what;
    std::function<void(forms::Runtime&)> beforePump;
    bool tickRunsAtPump;
};

TEST_F(ContractTest, DisablingDropsADueTickAndEnablingAgainRestartsThePeriod) {
    const std::vector<TickAtPumpCase> cases = {
        {"a due tick waits for the pump",
         [](forms::Runtime& runtime) {
             runtime.setTimerEnabled(toy::timer::fast, true);
             runtime.pause(pastDue);
         },
         true},
        {"a due tick, then a disable",
         [](forms::Runtime& runtime) {
             runtime.setTimerEnabled(toy::timer::fast, true);
             runtime.pause(pastDue);
             runtime.setTimerEnabled(toy::timer::fast, false);
         },
         false},
        {"disable and enable again, less than a period before the pump",
         [](forms::Runtime& runtime) {
             runtime.setTimerEnabled(toy::timer::fast, true);
             runtime.pause(milliseconds{toy::fastIntervalMs - 20});
             runtime.setTimerEnabled(toy::timer::fast, false);
             runtime.setTimerEnabled(toy::timer::fast, true);
             // The pauses add up to two periods less 40 ms. Counted from the first enable, a
             // period longer than 40 ms would be over by the pump; counted from the second, it is
             // still 20 ms short, so no tick may run.
             runtime.pause(milliseconds{toy::fastIntervalMs - 20});
         },
         false},
    };
    for (const TickAtPumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        form.onClick[toy::control::go.index] = [&] {
            c.beforePump(app);
            app.pump();
            // Stops the timer after the pump, so that a tick cannot slip into the trace or into
            // the next case.
            app.setTimerEnabled(toy::timer::fast, false);
        };
        app.start(form);
        form.trace.clear();

        clickAndServe(toy::control::go);

        const Trace withTick{"cmdGo", "  tmrFast", "  /tmrFast", "/cmdGo"};
        const Trace withoutTick{"cmdGo", "/cmdGo"};
        EXPECT_EQ(form.trace, c.tickRunsAtPump ? withTick : withoutTick);
    }
}

// The negative start value of firstTickAfterMs marks the first tick. That tick outlasts a period
// and pumps; the second must come after "/tmrFast" and without indentation, not nested in the
// first.
TEST_F(ContractTest, ATimerEnabledAtCreationFiresAfterItsIntervalAndNeverInsideItsOwnTick) {
    form.onLoad = {};
    double firstTickAfterMs = -1;
    const double created = emscripten_get_now();
    form.onTick = [&] {
        if (firstTickAfterMs < 0) {
            firstTickAfterMs = emscripten_get_now() - created;
            // The timer falls due again while its own handler runs; the pump must not run it.
            app.pause(pastDue);
            app.pump();
        } else {
            app.setTimerEnabled(toy::timer::fast, false);
        }
    };

    app.start(form);
    form.trace.clear();
    // Four entries are two complete ticks. The assertion stops the test on a timeout, as the
    // comparison below would then mean little.
    ASSERT_TRUE(app.roundsUntil([&] { return form.trace.size() >= 4; }, milliseconds{1000}));

    EXPECT_GE(firstTickAfterMs, toy::fastIntervalMs);
    EXPECT_EQ(form.trace, (Trace{"tmrFast", "/tmrFast", "tmrFast", "/tmrFast"}));
}

TEST_F(ContractTest, AnInputProblemTurnsTheTextRedWithTheReasonAsTooltipUntilCleared) {
    app.start(form);
    app.setInputProblem(toy::control::units, "Enter a number of units");
    // The page reports the tooltip and the text colour joined by a bar; an empty reason clears
    // both, back to black.
    EXPECT_EQ(taken(contract_problem(toy::control::units.index)),
              "Enter a number of units|rgb(255, 0, 0)");
    app.setInputProblem(toy::control::units, "");
    EXPECT_EQ(taken(contract_problem(toy::control::units.index)), "|rgb(0, 0, 0)");
}

// Only one draw lies between the two reseeds, so a seed taken from a coarse clock alone could
// repeat and give the same first number. A hundred attempts make such a repeat likely to show.
TEST_F(ContractTest, ReseedsInQuickSuccessionStartDifferentSequences) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        app.reseedRandom();
        const float first = app.nextRandom();
        app.reseedRandom();
        const float second = app.nextRandom();
        ASSERT_NE(first, second) << "attempt " << attempt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // Passes the result to the page: 0 when all tests passed, 1 otherwise, as RUN_ALL_TESTS
    // returns it.
    contract_done(failed);
    return failed;
}
