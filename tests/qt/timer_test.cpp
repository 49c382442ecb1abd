/*
 * Checks the runtime's timers against real time: when a due tick runs, what disabling does to it,
 * and that a tick never nests in itself. A pause lets time pass while ticks are held back, and a
 * pump runs those that are due. The form's trace then shows whether a tick ran, and an indented
 * entry shows that it ran inside another handler.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/qt_test_runtime.h"
#include "toy_form.h"

// These tests wait on the wall clock on purpose: they prove that the real Qt timers are wired.
namespace {

using std::chrono::milliseconds;
using Trace = std::vector<std::string>;

// The 30 ms on top of the interval leave room for a timer that fires late.
constexpr milliseconds pastDue{toy::fastIntervalMs + 30};

struct TickAtPumpCase {
    const char* what;
    std::function<void(forms::Runtime&)> beforePump;
    bool tickRunsAtPump;
};

TEST(TimerTest, DisablingDropsADueTickAndEnablingAgainRestartsThePeriod) {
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
             // Enabling starts a new period, of which the next pause uses all but 20 ms. Had the
             // old one run on, the pauses would add up to twice the interval less 40 ms, past due
             // for any interval above 40 ms.
             runtime.setTimerEnabled(toy::timer::fast, true);
             runtime.pause(milliseconds{toy::fastIntervalMs - 20});
         },
         false},
    };
    forms::qt::Runtime& app = testRuntime();
    for (const TickAtPumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        toy::ToyForm form{app};
        form.onClick[toy::control::go.index] = [&] {
            c.beforePump(app);
            app.pump();
            // Keeps the timer from ticking again once the case has been judged.
            app.setTimerEnabled(toy::timer::fast, false);
        };
        app.start(form);
        // Drops what start itself recorded, so the comparison begins at the click.
        form.trace.clear();

        static_cast<QAbstractButton*>(app.widget(toy::control::go))->click();

        const Trace withTick{"cmdGo", "  tmrFast", "  /tmrFast", "/cmdGo"};
        const Trace withoutTick{"cmdGo", "/cmdGo"};
        EXPECT_EQ(form.trace, c.tickRunsAtPump ? withTick : withoutTick);
    }
}

TEST(TimerTest, ATimerEnabledAtCreationFiresAfterItsIntervalAndNeverInsideItsOwnTick) {
    forms::qt::Runtime& app = testRuntime();
    toy::ToyForm form{app};
    form.onLoad = {};
    // Negative means that no tick has come yet; it also tells the first tick from the second in
    // the handler.
    qint64 firstTickAfterMs = -1;
    QElapsedTimer sinceCreation;
    form.onTick = [&] {
        if (firstTickAfterMs < 0) {
            firstTickAfterMs = sinceCreation.elapsed();
            // The timer falls due again while its own handler runs; the pump must not run it.
            app.pause(pastDue);
            app.pump();
        } else {
            app.setTimerEnabled(toy::timer::fast, false);
        }
    };

    // Started before the form, so the measured time can't come out shorter than the timer's real
    // wait.
    sinceCreation.start();
    app.start(form);
    form.trace.clear();
    // Four entries are two complete ticks; a nested tick would put an indented name before the
    // first "/tmrFast".
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.trace.size() >= 4; }, 1000));

    EXPECT_GE(firstTickAfterMs, toy::fastIntervalMs);
    EXPECT_EQ(form.trace, (Trace{"tmrFast", "/tmrFast", "tmrFast", "/tmrFast"}));
}

}  // namespace
