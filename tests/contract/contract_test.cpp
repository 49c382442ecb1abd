/*
 * Checks, on whichever driver the suite is given, the order in which a runtime runs clicks, ticks,
 * change handlers, pumps, pauses and the program's end. A test typically starts the toy form,
 * gives handlers bodies that act on the runtime, makes the player's events, lets rounds run and
 * compares the form's trace. There a handler's name opens its run, the name after a slash closes
 * it, and an indent means that it happened inside another handler. Tests with a table of case
 * structs call fresh() for each row and take their references to runtime and form after it.
 */
#include "tests/contract/contract_test.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <stdexcept>

// The runtime contract (forms/runtime.h), written once and run on every backend: the virtual
// clock, the desktop and the page each give a driver (driver.h) and instantiate the suite.
namespace contract {

using forms::ControlId;
using std::chrono::milliseconds;
using Trace = std::vector<std::string>;

namespace {

// One interval and 30 ms more: a timer enabled just before a pause of this length is due when the
// pause ends.
constexpr milliseconds pastDue{toy::fastIntervalMs + 30};
// Long enough for every real backend to serve what waits, short of a second period's worth of
// surprises: a test that waits this long expects nothing more to happen.
constexpr milliseconds settle{4 * toy::fastIntervalMs};

// The toy window with its timer's interval set to a value of the test's.
class TimerIntervalForm final : public forms::Form {
public:
    // Only the timer row differs from the toy layout; the caption, colours, size and controls come
    // from there, so a refusal by start() can be put down to the interval.
    explicit TimerIntervalForm(int intervalMs)
        : timers_{{{"tmrFast", intervalMs, true}}}, layout_{toy::layout().caption,
                                                            toy::layout().back,
                                                            toy::layout().clientWidth,
                                                            toy::layout().clientHeight,
                                                            toy::layout().controls,
                                                            timers_} {}

    const forms::Layout& layout() const override { return layout_; }
    void load() override { ++loads; }
    void click(forms::ControlId) override {}
    void tick(forms::TimerId) override {}
    void changed(forms::ControlId) override {}

    // Counts the calls of load(), so that a test can tell whether start() got that far.
    int loads = 0;

private:
    // Must stay declared before layout_: members are initialised in the order of their
    // declaration, and layout_ is built from this array.
    std::array<forms::TimerRow, 1> timers_;
    forms::Layout layout_;
};

}  // namespace

void ContractTest::SetUp() {
    fresh();
}

// Tears down in the order of dependence: the form was built on the old driver's runtime, so it
// goes first, and the old driver is gone before the next one is made. References taken earlier
// from driver(), runtime() or toyForm() must not be used after this call.
void ContractTest::fresh() {
    form_.reset();
    driver_.reset();
    // The suite's parameter is a function pointer: the first parentheses fetch it, the second call
    // it to make the driver.
    driver_ = GetParam()();
    form_.emplace(driver_->runtime());
}

// Counts openings, not closings: the indent is stripped before comparing, so "  cmdOther" counts
// for "cmdOther", while "  /cmdOther" keeps its slash and does not match. An entry must hold
// something besides spaces, or substr() throws std::out_of_range. It reads the fixture's form
// only, not one that a test builds for itself.
long ContractTest::runsOf(const std::string& handler) const {
    return std::count_if(form_->trace.begin(), form_->trace.end(), [&](const std::string& entry) {
        return entry.substr(entry.find_first_not_of(' ')) == handler;
    });
}

void ContractTest::clickAndServe(ControlId button) {
    driver().click(button);
    driver().round();
}

// The control is given the text before ahead of the click; the click's handler then writes the
// text written, and changeHandler names what that write has to run.
struct WriteCase {
    const char* what;
    ControlId control;
    const char* before;
    const char* written;
    const char* changeHandler;  // empty: no change handler runs
};

// The handler adds "  written" right after its write. A change handler that ran inside setText()
// therefore stands before that entry, and one put off until later would stand after it. The second
// row writes "1.5" over "1.5" and expects only cmdGo, "  written" and /cmdGo.
TEST_P(ContractTest, ChangeRunsInsideTheWriteAndOnlyOnARealChange) {
    const std::vector<WriteCase> cases = {
        {"a real change of a label that raises change", toy::lblCarrier, "", "1.5",
         "lblCarrier_Change"},
        {"the text the label already holds", toy::lblCarrier, "1.5", "1.5", ""},
        {"emptying an empty label", toy::lblCarrier, "", "", ""},
        {"a label that raises no change", toy::lblCaption, "Caption", "Other", ""},
        {"a text box that raises change", toy::txtUnits, "10", "12", "txtUnits_Change"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        forms::Runtime& app = runtime();
        toy::ToyForm& form = toyForm();
        driver().start(form);
        std::string seenInsideChange;
        const ControlId written = c.control;
        form.on(forms::Handler::changed(written),
                [&app, &seenInsideChange, written] { seenInsideChange = app.text(written); });
        app.setText(c.control, c.before);
        // The preparing write can run the change handler as well, so what it saw is forgotten
        // before the write under test.
        seenInsideChange.clear();
        form.on(forms::Handler::click(toy::cmdGo), [&] {
            app.setText(c.control, c.written);
            form.trace.push_back("  written");
        });
        form.trace.clear();

        clickAndServe(toy::cmdGo);

        const std::string change = c.changeHandler;
        const Trace expected =
            change.empty() ? Trace{"cmdGo", "  written", "/cmdGo"}
                           : Trace{"cmdGo", "  " + change, "  /" + change, "  written", "/cmdGo"};
        EXPECT_EQ(form.trace, expected);
        EXPECT_EQ(app.text(c.control), c.written);
        if (!change.empty()) {
            // The handler read the control while setText() was still running, so the new text must
            // be in place before the change is raised.
            EXPECT_EQ(seenInsideChange, c.written);
        }
    }
}

// The three edits are queued before any round runs, yet each must bring its own change with the
// text of that moment. Were they served as one, seen would hold a single entry and the wait for
// three would fail. The nine characters of "123456789" arrive as the eight of "12345678".
TEST_P(ContractTest, EachEditOfATextBoxThatRaisesChangeRunsChangeWithTheTextAsEdited) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    std::vector<std::string> seen;
    form.on(forms::Handler::changed(toy::txtUnits),
            [&] { seen.push_back(app.text(toy::txtUnits)); });

    driver().edit(toy::txtUnits, "105");
    driver().edit(toy::txtUnits, "10");
    driver().edit(toy::txtUnits, "123456789");
    ASSERT_TRUE(driver().roundsUntil([&] { return seen.size() >= 3; }, settle));

    EXPECT_EQ(seen, (std::vector<std::string>{"105", "10", "12345678"}))
        << "the last one cut to the box's longest text";
}

// What the box holds reaches the form as it stands, a NUL and the characters after it too, so that
// every platform's box reads the same.
TEST_P(ContractTest, AnEditReachesTheFormWholeWhateverItsCharacters) {
    using namespace std::string_literals;
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    std::vector<std::string> seen;
    form.on(forms::Handler::changed(toy::txtUnits),
            [&] { seen.push_back(app.text(toy::txtUnits)); });

    // The s suffix keeps the NULs, at which a plain literal would be cut when turned into a
    // string. An octal escape takes at most three digits, so "1\0002" is three characters: 1, NUL
    // and 2. Neighbouring edits differ, so each one is a real change and raises its own event.
    const std::vector<std::string> edits = {"1\0002"s, "5\0"s, "\0"s,
                                            "\x01\t\u00e9\u20ac\U0001F600"s};
    for (const std::string& text : edits) {
        driver().edit(toy::txtUnits, text);
    }
    ASSERT_TRUE(driver().roundsUntil([&] { return seen.size() >= edits.size(); }, settle));

    EXPECT_EQ(seen, edits);
}

// The click made inside cmdGo only queues: "  queued" comes before "  cmdOther" in the trace. The
// pump then returns after cmdOther has closed, so "  pumped" follows "  /cmdOther".
TEST_P(ContractTest, APumpRunsAWaitingClickNestedAndToItsEnd) {
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        driver().click(toy::cmdOther);
        form.trace.push_back("  queued");
        runtime().pump();
        form.trace.push_back("  pumped");
    });
    form.trace.clear();

    clickAndServe(toy::cmdGo);

    EXPECT_EQ(form.trace,
              (Trace{"cmdGo", "  queued", "  cmdOther", "  /cmdOther", "  pumped", "/cmdGo"}));
}

// The click is queued before the timer falls due, and still the tick runs first. The body of
// cmdOther posts another click of itself; a pump that also served what arrives meanwhile would go
// round without end, so the trace must show cmdOther once before "  pumped".
TEST_P(ContractTest, APumpServesTheDueTicksFirstAndLeavesWhatIsPostedMeanwhile) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        app.setTimerEnabled(toy::tmrFast, true);
        driver().click(toy::cmdOther);
        app.pause(pastDue);
        app.pump();
        form.trace.push_back("  pumped");
        app.setTimerEnabled(toy::tmrFast, false);
    });
    form.on(forms::Handler::click(toy::cmdOther), [&] { driver().click(toy::cmdOther); });
    form.trace.clear();

    clickAndServe(toy::cmdGo);

    EXPECT_EQ(form.trace, (Trace{"cmdGo", "  tmrFast", "  /tmrFast", "  cmdOther", "  /cmdOther",
                                 "  pumped", "/cmdGo"}));
    // The body of cmdOther posts a further click on each run, so it has to go before the count is
    // awaited at exactly 2.
    form.forgetBodies();
    ASSERT_TRUE(driver().roundsUntil([&] { return runsOf("cmdOther") == 2; }, settle))
        << "the click posted inside the pump runs in a later round";
}

// Both clicks wait from the start, and the timer falls due during cmdGo's pause. Its tick must
// come between them, so due ticks are looked for before each waiting event and not just once a
// round.
TEST_P(ContractTest, ATickThatFallsDueWhileARoundRunsGoesBeforeTheNextWaitingEvent) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.on(forms::Handler::click(toy::cmdGo), [&] { app.pause(pastDue); });
    // Stops the timer at its first tick, so that a further period adds nothing to the trace.
    form.on(forms::Handler::tick(toy::tmrFast), [&] { app.setTimerEnabled(toy::tmrFast, false); });
    app.setTimerEnabled(toy::tmrFast, true);
    driver().click(toy::cmdGo);
    driver().click(toy::cmdOther);
    form.trace.clear();

    ASSERT_TRUE(driver().roundsUntil([&] { return runsOf("cmdOther") == 1; }, settle));

    EXPECT_EQ(form.trace,
              (Trace{"cmdGo", "/cmdGo", "tmrFast", "/tmrFast", "cmdOther", "/cmdOther"}));
}

// The expected traces have no closing entries: the end leaves the open handlers by an exception,
// so neither "/cmdGo" nor "  /cmdOther" is written.
struct EndAtPumpCase {
    const char* what;
    bool byClose;  // else End from a handler that the pump runs
    Trace expected;
};

TEST_P(ContractTest, AnEndMetAtAPumpUnwindsThePumpingHandlerAndNothingRunsAfter) {
    const std::vector<EndAtPumpCase> cases = {
        {"End from a handler that the pump runs", false, {"cmdGo", "  cmdOther"}},
        {"the player closes the window", true, {"cmdGo"}},
    };
    for (const EndAtPumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        forms::Runtime& app = runtime();
        toy::ToyForm& form = toyForm();
        driver().start(form);
        form.on(forms::Handler::click(toy::cmdOther), [&] { app.end(); });
        form.on(forms::Handler::click(toy::cmdGo), [&] {
            // Left running on purpose: if anything still reached the form after the end, this
            // timer's ticks would show it.
            app.setTimerEnabled(toy::tmrFast, true);
            if (c.byClose) {
                driver().closeWindow();
            } else {
                driver().click(toy::cmdOther);
            }
            app.pump();
            form.trace.push_back("  pumped");
        });
        form.trace.clear();

        clickAndServe(toy::cmdGo);

        EXPECT_TRUE(driver().ended());
        EXPECT_FALSE(driver().windowShown());
        // Neither a later click nor the running timer reaches the form any more.
        driver().click(toy::cmdGo);
        // The condition never holds, so the call just lets time pass, up to two intervals. Its
        // result is false by design and is not checked.
        driver().roundsUntil([] { return false; }, milliseconds{2 * toy::fastIntervalMs});
        EXPECT_EQ(form.trace, c.expected);
    }
}

// Between two rounds nothing has run yet, so that trace is empty. At the pump, cmdOther has opened
// but is unwound before it can close.
struct CloseAfterClickCase {
    const char* what;
    bool atAPump;  // else between two rounds of the loop
    Trace expected;
};

// The close is posted second but takes effect first: cmdGo must not appear in either trace,
// although its click was already waiting. Events are therefore not simply served in the order of
// their arrival.
TEST_P(ContractTest, AClosePostedAfterAClickEndsTheProgramBeforeTheClickRuns) {
    const std::vector<CloseAfterClickCase> cases = {
        {"between two rounds", false, {}},
        {"while a handler runs, met at its pump", true, {"cmdOther"}},
    };
    for (const CloseAfterClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        forms::Runtime& app = runtime();
        toy::ToyForm& form = toyForm();
        driver().start(form);
        form.on(forms::Handler::click(toy::cmdOther), [&] {
            driver().click(toy::cmdGo);
            driver().closeWindow();
            app.pump();
            form.trace.push_back("  pumped");
        });
        form.trace.clear();

        if (c.atAPump) {
            clickAndServe(toy::cmdOther);
        } else {
            driver().click(toy::cmdGo);
            driver().closeWindow();
        }
        driver().roundsUntil([] { return false; }, settle);

        EXPECT_TRUE(driver().ended());
        EXPECT_FALSE(driver().windowShown());
        EXPECT_EQ(form.trace, c.expected);
    }
}

// The trace has "load" without "/load": end() leaves the load handler at once, and start() itself
// returns normally instead of passing the exception on to its caller.
TEST_P(ContractTest, EndInLoadNeverShowsTheWindow) {
    toy::ToyForm& form = toyForm();
    form.on(forms::Handler::load(), [&] { runtime().end(); });

    driver().start(form);

    EXPECT_TRUE(driver().ended());
    EXPECT_FALSE(driver().windowShown());
    EXPECT_EQ(form.trace, (Trace{"load"}));
}

// The handler swallows ProgramEnded and goes on, so its trace does close with "/cmdGo". From then
// on a pump and a second end() must throw again, while the write to lblCarrier, which would
// otherwise run its change handler, runs nothing.
TEST_P(ContractTest, AHandlerThatCarriesOnAfterTheEndGetsNothingMoreRun) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    bool pumpThrew = false;
    bool endThrew = false;
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        try {
            app.end();
        } catch (const forms::ProgramEnded&) {
        }
        driver().click(toy::cmdOther);
        app.setText(toy::lblCarrier, "changed");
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
    });
    form.trace.clear();

    clickAndServe(toy::cmdGo);

    EXPECT_TRUE(pumpThrew);
    EXPECT_TRUE(endThrew);
    EXPECT_EQ(form.trace, (Trace{"cmdGo", "/cmdGo"}))
        << "no change handler, no click after the end";
}

// The two kinds of event differ here: a click waits for the loop, so the pump in load leaves it
// queued, whereas a change is part of the write and runs at once, nested in load.
TEST_P(ContractTest, APumpInLoadDispatchesNothingAndAWriteThereStillRunsTheChangeHandler) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    form.on(forms::Handler::load(), [&] {
        driver().click(toy::cmdGo);
        app.pump();
        app.setText(toy::lblCarrier, "1.5");
    });

    driver().start(form);

    EXPECT_EQ(form.trace, (Trace{"load", "  lblCarrier_Change", "  /lblCarrier_Change", "/load"}));
    ASSERT_TRUE(driver().roundsUntil([&] { return runsOf("cmdGo") == 1; }, settle))
        << "the click made in load waits for the loop";
}

// Each Go but the last posts the next one and pumps, so handlers nest until the bound stops them.
// With a bound of 2, say, the loop runs the first, its pump the second and that one's pump the
// third; the third's pump dispatches nothing, so the depth is 3, the bound plus one. The clicks
// left over need later rounds, which is why the total is set to three times the bound.
TEST_P(ContractTest, APumpAtTheNestingBoundDispatchesNothingAndTheClicksRunLaterInOrder) {
    constexpr int clicks = 3 * forms::pumpNestingLimit;
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    std::vector<int> order;
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        const int run = ++runs;
        order.push_back(run);
        deepest = std::max(deepest, ++depth);
        if (run < clicks) {
            driver().click(toy::cmdGo);
        }
        runtime().pump();
        --depth;
    });

    driver().click(toy::cmdGo);
    ASSERT_TRUE(driver().roundsUntil([&] { return runs == clicks; }, milliseconds{5000}));

    EXPECT_EQ(deepest, forms::pumpNestingLimit + 1) << "handlers nested, the outermost included";
    std::vector<int> inOrder(clicks);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(order, inOrder);
}

// Here the pump sits in the change handler, so going one level deeper takes both a write and a
// pump. If writes counted as well, the bound would be met at a smaller depth than limit + 1. The
// variable depth counts the Go handlers only.
TEST_P(ContractTest, AChangeHandlerRunByAWriteCountsNoLevelOfTheBound) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    // Each Go writes the carrier, whose change handler pumps: writes and pumps nest in turn,
    // and the bound counts the pumps alone.
    form.on(forms::Handler::changed(toy::lblCarrier), [&] { app.pump(); });
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        const int run = ++runs;
        deepest = std::max(deepest, ++depth);
        if (run < 2 * forms::pumpNestingLimit) {
            driver().click(toy::cmdGo);
        }
        // The run's number makes each text differ from the last; an equal text would raise no
        // change, and so there would be no pump.
        app.setText(toy::lblCarrier, std::to_string(run));
        --depth;
    });

    driver().click(toy::cmdGo);
    ASSERT_TRUE(driver().roundsUntil([&] { return runs == 2 * forms::pumpNestingLimit; },
                                     milliseconds{5000}));

    EXPECT_EQ(deepest, forms::pumpNestingLimit + 1);
}

// One press of each kind, made while the first Go runs.
enum class Press { Click, AccessKey, Repeat, FixedKey, FixedRepeat };

// The first Go runs while the presses arrive, and at most two may wait, so each row expects 1 + 2
// = 3. For the stream of six clicks, two wait and four merge into them.
struct MergeCase {
    const char* what;
    std::vector<Press> presses;
    long runs;  // of Go, the first included
};

TEST_P(ContractTest, APressThatArrivesWhileTwoPressesOfItsButtonWaitIsMergedWhateverItsSource) {
    const std::vector<MergeCase> cases = {
        {"a double click", {Press::Click, Press::Click}, 3},
        {"two presses of the access key", {Press::AccessKey, Press::AccessKey}, 3},
        {"a click stream", std::vector<Press>(6, Press::Click), 3},
        {"the access key pressed again and again", std::vector<Press>(6, Press::AccessKey), 3},
        {"a held access key", {Press::AccessKey, Press::Repeat, Press::Repeat, Press::Repeat}, 3},
        {"a held fixed key",
         {Press::FixedKey, Press::FixedRepeat, Press::FixedRepeat, Press::FixedRepeat},
         3},
        {"the caption's key and the fixed one by turns",
         {Press::AccessKey, Press::FixedKey, Press::AccessKey, Press::FixedKey},
         3},
        {"keys, repeats and clicks at once",
         {Press::Click, Press::AccessKey, Press::Repeat, Press::Click, Press::AccessKey},
         3},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        toy::ToyForm& form = toyForm();
        driver().start(form);
        bool pressedMeanwhile = false;
        form.on(forms::Handler::click(toy::cmdGo), [&] {
            // Only the first run makes the presses. Without this return each further run would
            // press again and the count would not settle.
            if (pressedMeanwhile) {
                return;
            }
            pressedMeanwhile = true;
            for (const Press press : c.presses) {
                switch (press) {
                    case Press::Click:
                        driver().click(toy::cmdGo);
                        break;
                    case Press::AccessKey:
                    case Press::Repeat:
                        driver().accessKey('G', press == Press::Repeat);
                        break;
                    case Press::FixedKey:
                    case Press::FixedRepeat:
                        driver().accessKey('K', press == Press::FixedRepeat);
                        break;
                }
            }
            // The pump takes them in: each press that finds two waiting merges into them.
            runtime().pump();
        });
        form.trace.clear();

        clickAndServe(toy::cmdGo);
        // Waits for one run too many, so in the good case it lasts the full settle time; the exact
        // count is checked after it.
        driver().roundsUntil([&] { return runsOf("cmdGo") > c.runs; }, settle);

        EXPECT_EQ(runsOf("cmdGo"), c.runs);
    }
}

// Three presses of G give three runs. After the caption becomes "&Hop", G must do nothing and H
// must run the handler once, which makes four.
TEST_P(ContractTest, EachPressOfTheAccessKeyRunsTheHandlerAndANewCaptionBringsItsOwnKey) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.trace.clear();

    for (long press = 1; press <= 3; ++press) {
        driver().accessKey('G', false);
        ASSERT_TRUE(driver().roundsUntil([&] { return runsOf("cmdGo") == press; }, settle))
            << "press " << press;
    }
    app.setText(toy::cmdGo, "&Hop");
    driver().accessKey('G', false);
    driver().accessKey('H', false);
    // Waits for a fifth run, the one that the old key G would cause if it still worked.
    driver().roundsUntil([&] { return runsOf("cmdGo") > 4; }, settle);
    EXPECT_EQ(runsOf("cmdGo"), 4) << "Alt+H only";
}

// The row's fixed key presses the button beside its caption's letter, whatever the caption, and
// once a press also where the caption marks that same letter.
TEST_P(ContractTest, TheFixedAccessKeyStaysWhateverTheCaption) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.trace.clear();

    // Four captions with two presses each make eight runs. "&Keep" marks K itself, so there a
    // press could match both the caption's key and the fixed one, but must still count once.
    const std::vector<const char*> captions = {"&Go", "&Hop", "&Keep", "No key"};
    long runs = 0;
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        app.setText(toy::cmdGo, caption);
        for (int press = 0; press < 2; ++press) {
            driver().accessKey('K', false);
            ++runs;
            ASSERT_TRUE(driver().roundsUntil([&] { return runsOf("cmdGo") == runs; }, settle))
                << "press " << press + 1;
        }
    }
    driver().roundsUntil([&] { return runsOf("cmdGo") > runs; }, settle);
    EXPECT_EQ(runsOf("cmdGo"), runs);
}

// When the pause ends, both a click and a tick are waiting, and the trace must show neither before
// "  paused". The click survives for a later round; the tick does not, because the timer is
// disabled before anything can serve it.
TEST_P(ContractTest, APauseDispatchesNothing) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        app.setTimerEnabled(toy::tmrFast, true);
        driver().click(toy::cmdOther);
        app.pause(milliseconds{2 * toy::fastIntervalMs});
        form.trace.push_back("  paused");
        app.setTimerEnabled(toy::tmrFast, false);
    });
    form.trace.clear();

    clickAndServe(toy::cmdGo);

    EXPECT_EQ(form.trace, (Trace{"cmdGo", "  paused", "/cmdGo"}));
    ASSERT_TRUE(driver().roundsUntil([&] { return runsOf("cmdOther") == 1; }, settle));
    EXPECT_EQ(runsOf("tmrFast"), 0) << "disabled before the round: its tick is dropped";
}

// The pause covers three whole periods and 20 ms more, with no pump in between. The tick's body
// disables the timer, since otherwise the next regular period would add a run during the settle
// time.
TEST_P(ContractTest, ATimerThatMissedSeveralPeriodsGetsOneTick) {
    forms::Runtime& app = runtime();
    toy::ToyForm& form = toyForm();
    driver().start(form);
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        app.setTimerEnabled(toy::tmrFast, true);
        app.pause(milliseconds{3 * toy::fastIntervalMs + 20});
    });
    form.on(forms::Handler::tick(toy::tmrFast), [&] { app.setTimerEnabled(toy::tmrFast, false); });
    form.trace.clear();

    clickAndServe(toy::cmdGo);
    driver().roundsUntil([&] { return runsOf("tmrFast") > 1; }, settle);

    EXPECT_EQ(runsOf("tmrFast"), 1);
}

// Zero and a negative interval stand for the two sides of "not positive". The check has to come
// early in start(): loads must still be 0 when the exception arrives.
TEST_P(ContractTest, ATimerIntervalThatIsNotPositiveIsRefusedBeforeLoad) {
    for (const int intervalMs : {0, -1000}) {
        SCOPED_TRACE(intervalMs);
        fresh();
        TimerIntervalForm form(intervalMs);

        EXPECT_THROW(driver().start(form), std::invalid_argument);

        EXPECT_EQ(form.loads, 0);
    }
}

// The step takes the runtime as an argument because the table is built before fresh() makes the
// row's driver; a captured reference would name the earlier one.
struct TickAtPumpCase {
    const char* what;
    std::function<void(forms::Runtime&)> beforePump;
    bool tickRunsAtPump;
};

// A pump right after each step shows whether a tick was due. In the third row the two pauses
// together outlast one period, but the second enabling starts the count again: with an interval of
// 100 ms, say, 160 ms have passed in all and only 80 since then, so no tick is due.
TEST_P(ContractTest, DisablingDropsADueTickAndEnablingAgainRestartsThePeriod) {
    const std::vector<TickAtPumpCase> cases = {
        {"a due tick waits for the pump",
         [](forms::Runtime& app) {
             app.setTimerEnabled(toy::tmrFast, true);
             app.pause(pastDue);
         },
         true},
        {"a due tick, then a disable",
         [](forms::Runtime& app) {
             app.setTimerEnabled(toy::tmrFast, true);
             app.pause(pastDue);
             app.setTimerEnabled(toy::tmrFast, false);
         },
         false},
        {"enabled when the period it had before it was disabled has run out",
         [](forms::Runtime& app) {
             app.setTimerEnabled(toy::tmrFast, true);
             app.pause(milliseconds{toy::fastIntervalMs - 20});
             app.setTimerEnabled(toy::tmrFast, false);
             app.setTimerEnabled(toy::tmrFast, true);
             app.pause(milliseconds{toy::fastIntervalMs - 20});
         },
         false},
    };
    for (const TickAtPumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        forms::Runtime& app = runtime();
        toy::ToyForm& form = toyForm();
        form.on(forms::Handler::click(toy::cmdGo), [&] {
            c.beforePump(app);
            app.pump();
            // Keeps a timer left enabled by the step from ticking after the handler and adding to
            // the trace.
            app.setTimerEnabled(toy::tmrFast, false);
        });
        driver().start(form);
        // Long past the period the timer had at creation: enabling must count afresh.
        app.pause(pastDue);
        form.trace.clear();

        clickAndServe(toy::cmdGo);

        const Trace withTick{"cmdGo", "  tmrFast", "  /tmrFast", "/cmdGo"};
        const Trace withoutTick{"cmdGo", "/cmdGo"};
        EXPECT_EQ(form.trace, c.tickRunsAtPump ? withTick : withoutTick);
    }
}

// Uses a form of its own, with the timer enabled from the start, in place of the fixture's. The
// first tick outsleeps its own period and pumps; the second must still run on its own level, so
// the expected trace has four entries and none of them indented.
TEST_P(ContractTest, ATimerEnabledAtCreationFiresAfterItsIntervalAndNeverInsideItsOwnTick) {
    forms::Runtime& app = runtime();
    toy::ToyForm form{app, {toy::tmrFast}};
    std::optional<milliseconds> firstTickAfter;
    // Taken before start(), so the measured delay can only be longer than the timer's real one,
    // and the check is for at least one interval.
    const milliseconds created = driver().now();
    form.on(forms::Handler::tick(toy::tmrFast), [&] {
        if (!firstTickAfter) {
            firstTickAfter = driver().now() - created;
            // The timer falls due again while its own handler runs; the pump must not run it.
            app.pause(pastDue);
            app.pump();
        } else {
            app.setTimerEnabled(toy::tmrFast, false);
        }
    });

    driver().start(form);
    form.trace.clear();
    // runsOf() would read the fixture's form, so the wait counts entries in this form's trace:
    // four make two complete ticks.
    ASSERT_TRUE(driver().roundsUntil([&] { return form.trace.size() >= 4; }, milliseconds{1000}));

    ASSERT_TRUE(firstTickAfter);
    EXPECT_GE(*firstTickAfter, milliseconds{toy::fastIntervalMs});
    EXPECT_EQ(form.trace, (Trace{"tmrFast", "/tmrFast", "tmrFast", "/tmrFast"}));
}

}  // namespace contract
