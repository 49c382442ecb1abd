/*
 * Runs a small form in a real page and compares what the page shows with what the program asked
 * for. A test starts the form, acts through the contract_ functions, which dispatch events on the
 * page's elements, and calls app.round() so that the posted events reach their handlers. The
 * results are read back from the page itself or from form.trace, where the handlers leave their
 * names. Without the round a click or key press has been posted but its handler has not run.
 */
#include <emscripten.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "forms/web/runtime.h"
#include "tests/support/toy_form.h"
#include "tests/web/contract/player.h"

// What is the page's own beyond the contract (tests/contract): the window in CSS pixels, the
// browser's own Alt shortcuts, a text box's problem, the reseeds on the page's coarse clock.
namespace {

using forms::ControlId;

// Alt with a letter; true if the page left the browser its own action for the press.
bool domAccessKey(char letter, bool repeated) {
    return contract_access_key(letter, repeated) != 0;
}

bool domVisible(ControlId id) {
    return contract_visible(id.index) != 0;
}

std::string domRect(ControlId id) {
    return taken(contract_rect(id.index));
}

std::string focusedName() {
    return taken(contract_focused());
}

class PageTest : public testing::Test {
protected:
    // Counts entries equal to the name, so neither the leaving entry /cmdGo nor an indented nested
    // run is included.
    long runsOf(const std::string& handler) const {
        return std::count(form.trace.begin(), form.trace.end(), handler);
    }

    static constexpr forms::web::ClosingNotice notice{"The toy has ended.", "Again"};
    forms::web::Runtime app{"toy", notice};
    // The form is built on app, so app has to be declared before it; the form is then also
    // destroyed first.
    toy::ToyForm form{app};
};

TEST_F(PageTest, TheWindowIsBuiltFromTheTableInCssPixels) {
    app.start(form);
    const std::vector<std::pair<ControlId, std::string>> cases = {
        {toy::lblCaption, "20 20 120 25"},
        {toy::txtUnits, "20 80 89 25"},
        {toy::Shape1, "154 72 101 55"},
        {toy::cmdGo, "160 80 89 41"},
    };
    for (const auto& [control, rect] : cases) {
        EXPECT_EQ(domRect(control), rect) << "control " << control.index;
    }
    EXPECT_EQ(taken(contract_host()), "toy") << "the window goes where the program says";
    EXPECT_FALSE(domVisible(toy::lblHidden));
    EXPECT_TRUE(domVisible(toy::lblCaption));
    // The lowest tab index among the controls that take the focus.
    EXPECT_EQ(focusedName(), "cmdGo");
}

TEST_F(PageTest, EachPressOfTheAccessKeyRunsTheHandlerAndKeepsTheBrowsersActionAway) {
    app.start(form);
    form.trace.clear();

    // The trace is not cleared between presses, so the count must go 1, 2, 3; a press lost or run
    // twice shows at once.
    for (long press = 1; press <= 3; ++press) {
        EXPECT_FALSE(domAccessKey('G', false));
        app.round();
        EXPECT_EQ(runsOf("cmdGo"), press) << "after press " << press;
    }
    EXPECT_TRUE(domAccessKey('Q', false)) << "a letter no caption marks is the browser's";
}

TEST_F(PageTest, AnInputProblemTurnsTheTextRedWithTheReasonAsTooltipUntilCleared) {
    app.start(form);
    app.setInputProblem(toy::txtUnits, "Enter a number of units");
    // The tooltip and the text colour come back as one string with a bar between them.
    EXPECT_EQ(taken(contract_problem(toy::txtUnits.index)),
              "Enter a number of units|rgb(255, 0, 0)");
    app.setInputProblem(toy::txtUnits, "");
    EXPECT_EQ(taken(contract_problem(toy::txtUnits.index)), "|rgb(0, 0, 0)");
}

TEST_F(PageTest, ReseedsInQuickSuccessionStartDifferentSequences) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        app.reseedRandom();
        const float first = app.nextRandom();
        app.reseedRandom();
        const float second = app.nextRandom();
        ASSERT_NE(first, second) << "attempt " << attempt;
    }
}

TEST_F(PageTest, APauseLetsTheBrowserRunButShowsNoWriteMadeBeforeIt) {
    app.start(form);
    std::string seenDuringThePause;
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        app.setText(toy::lblCarrier, "written");
        // Set after the write and before the pause, with a delay of 10 against a pause of 100 ms,
        // so the look at the label falls inside the pause.
        contract_watch_text(toy::lblCarrier.index, 10);
        app.pause(std::chrono::milliseconds{100});
        seenDuringThePause = taken(contract_watched());
    });

    contract_click(toy::cmdGo.index);
    app.round();

    EXPECT_EQ(seenDuringThePause, "") << "the browser ran during the pause and saw the old text";
    contract_watch_text(toy::lblCarrier.index, 0);
    app.round();
    EXPECT_EQ(taken(contract_watched()), "written") << "shown once the handler returned";
}

TEST_F(PageTest, APumpTakesInWhatThePlayerDidWhileItsHandlerHeldTheThread) {
    app.start(form);
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        contract_click_in_task(toy::cmdOther.index);
        // Busy past the take-in's gap, the thread never given back to the browser.
        const double until = emscripten_get_now() + 20;
        while (emscripten_get_now() < until) {
        }
        app.pump();
        form.trace.push_back("  pumped");
    });
    form.trace.clear();

    contract_click(toy::cmdGo.index);
    app.round();

    // The click on cmdOther runs inside pump(): its two entries, indented one level, stand before
    // the line the waiting handler adds once pump() has returned.
    EXPECT_EQ(form.trace, (std::vector<std::string>{"cmdGo", "  cmdOther", "  /cmdOther",
                                                    "  pumped", "/cmdGo"}));
}

TEST_F(PageTest, AtTheEndThePageTakesTheWindowDownForTheProgramsNotice) {
    app.start(form);
    // The end comes from inside a handler, so the round that runs it must still return for the
    // checks below.
    form.on(forms::Handler::click(toy::cmdGo), [&] { app.end(); });

    contract_click(toy::cmdGo.index);
    app.round();

    EXPECT_TRUE(app.ended());
    EXPECT_EQ(taken(contract_closed_notice()), "The toy has ended.|Again");
    EXPECT_EQ(taken(contract_host()), "toy");
}

}  // namespace
