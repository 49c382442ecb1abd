#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "forms/qt/form_window.h"
#include "tests/support/qt_test_runtime.h"
#include "toy_form.h"

namespace {

using forms::ControlId;
using Trace = std::vector<std::string>;

class EventDispatchTest : public testing::Test {
public:
    // Public: the tables of cases below hand the fixture to their steps.
    QAbstractButton* button(ControlId id) const {
        return static_cast<QAbstractButton*>(app.widget(id));
    }

    // A click that waits in the event queue, as a player's does, until the loop or a pump runs.
    void queueClick(ControlId id) const {
        QMetaObject::invokeMethod(button(id), &QAbstractButton::click, Qt::QueuedConnection);
    }

    void queueClose() const {
        QMetaObject::invokeMethod(app.window(), &QWidget::close, Qt::QueuedConnection);
    }

    long runsOf(const std::string& entry) const {
        return std::count(form.trace.begin(), form.trace.end(), entry);
    }

    forms::qt::Runtime& app = testRuntime();
    toy::ToyForm form{app};
};

struct WriteCase {
    const char* what;
    ControlId control;
    const char* before;
    const char* written;
    const char* changeHandler;  // empty: no change handler runs
};

TEST_F(EventDispatchTest, ChangeRunsInsideTheWriteAndOnlyOnARealChange) {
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
        form.trace.clear();
        app.start(form);
        std::string seenInsideChange;
        form.onChanged = [&](ControlId control) { seenInsideChange = app.text(control); };
        app.setText(c.control, c.before);
        seenInsideChange.clear();
        form.onClick[toy::control::go.index] = [&] {
            app.setText(c.control, c.written);
            form.trace.push_back("  written");
        };
        form.trace.clear();

        button(toy::control::go)->click();

        const std::string change = c.changeHandler;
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

TEST_F(EventDispatchTest, PlayersEditOfATextBoxThatRaisesChangeRunsChangeForEachEdit) {
    app.start(form);
    std::vector<std::string> seen;
    form.onChanged = [&](ControlId control) { seen.push_back(app.text(control)); };

    QTest::keyClicks(app.widget(toy::control::units), "5");
    QTest::keyClick(app.widget(toy::control::units), Qt::Key_Backspace);

    EXPECT_EQ(seen, (std::vector<std::string>{"105", "10"}));
}

TEST_F(EventDispatchTest, PumpRunsAWaitingClickNestedAndToItsEnd) {
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        queueClick(toy::control::other);
        form.trace.push_back("  queued");
        app.pump();
        form.trace.push_back("  pumped");
    };
    form.trace.clear();

    button(toy::control::go)->click();

    EXPECT_EQ(form.trace,
              (Trace{"cmdGo", "  queued", "  cmdOther", "  /cmdOther", "  pumped", "/cmdGo"}));
}

struct EndAtPumpCase {
    const char* what;
    std::function<void(EventDispatchTest&)> queueEnd;
    Trace expected;
};

TEST_F(EventDispatchTest, AnEndArrivingAtAPumpUnwindsThePumpingHandlerAndNothingRunsAfter) {
    const std::vector<EndAtPumpCase> cases = {
        {"End from a handler that the pump runs",
         [](EventDispatchTest& t) { t.queueClick(toy::control::other); },
         {"cmdGo", "  cmdOther"}},
        {"the player closes the window", [](EventDispatchTest& t) { t.queueClose(); }, {"cmdGo"}},
    };
    for (const EndAtPumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        form.trace.clear();
        app.start(form);
        form.onClick[toy::control::other.index] = [&] { app.end(); };
        form.onClick[toy::control::go.index] = [&] {
            app.setTimerEnabled(toy::timer::fast, true);
            c.queueEnd(*this);
            app.pump();
            form.trace.push_back("  pumped");
        };
        form.trace.clear();

        EXPECT_NO_THROW(button(toy::control::go)->click());
        EXPECT_TRUE(app.ended());
        EXPECT_FALSE(app.window()->isVisible());

        // Neither a later click nor the running timer reaches the form any more.
        queueClick(toy::control::go);
        EXPECT_NO_THROW(button(toy::control::other)->click());
        QTest::qWait(2 * toy::fastIntervalMs);
        EXPECT_EQ(form.trace, c.expected);
    }
}

struct RunCase {
    const char* what;
    std::function<void(EventDispatchTest&)> load;
    Trace expected;
};

TEST_F(EventDispatchTest, RunReturnsZeroWhenTheProgramEnds) {
    const std::vector<RunCase> cases = {
        {"End from a click",
         [](EventDispatchTest& t) {
             t.form.onClick[toy::control::go.index] = [&t] { t.app.end(); };
             t.queueClick(toy::control::go);
         },
         {"load", "/load", "cmdGo"}},
        {"End from a click that a handler's pump runs",
         [](EventDispatchTest& t) {
             t.form.onClick[toy::control::other.index] = [&t] { t.app.end(); };
             t.form.onClick[toy::control::go.index] = [&t] {
                 t.queueClick(toy::control::other);
                 t.app.pump();
             };
             t.queueClick(toy::control::go);
         },
         {"load", "/load", "cmdGo", "  cmdOther"}},
        {"a close of the window", [](EventDispatchTest& t) { t.queueClose(); }, {"load", "/load"}},
        {"End in load", [](EventDispatchTest& t) { t.app.end(); }, {"load"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        form.trace.clear();
        form.onClick.clear();
        form.onLoad = [&] {
            app.setTimerEnabled(toy::timer::fast, false);
            c.load(*this);
        };

        EXPECT_EQ(app.run(form), 0);

        EXPECT_TRUE(app.ended());
        EXPECT_FALSE(app.window()->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(form.trace, c.expected);
    }
}

TEST_F(EventDispatchTest, EachPressOfTheAccessKeyRunsTheHandlerAtOnce) {
    app.start(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    form.trace.clear();

    for (long press = 1; press <= 4; ++press) {
        QTest::keyClick(app.window(), Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(runsOf("cmdGo"), press) << "after press " << press;
    }
}

TEST_F(EventDispatchTest, TicksThatFellDueRunBeforeThePlayersEventsAtAPumpAndInARoundOfTheLoop) {
    const auto pastDue = std::chrono::milliseconds{toy::fastIntervalMs + 30};
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        app.setTimerEnabled(toy::timer::fast, true);
        queueClick(toy::control::other);
        app.pause(pastDue);
        app.pump();
        app.setTimerEnabled(toy::timer::fast, false);
    };
    form.trace.clear();

    button(toy::control::go)->click();

    EXPECT_EQ(form.trace,
              (Trace{"cmdGo", "  tmrFast", "  /tmrFast", "  cmdOther", "  /cmdOther", "/cmdGo"}));

    form.onTick = [&] { app.setTimerEnabled(toy::timer::fast, false); };
    form.trace.clear();
    app.setTimerEnabled(toy::timer::fast, true);
    queueClick(toy::control::other);
    app.pause(pastDue);
    QCoreApplication::processEvents();

    EXPECT_EQ(form.trace, (Trace{"tmrFast", "/tmrFast", "cmdOther", "/cmdOther"}));
}

TEST_F(EventDispatchTest, APumpAtTheNestingBoundDispatchesNothingAndTheClicksRunLaterInOrder) {
    constexpr int clicks = 3 * forms::pumpNestingLimit;
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    std::vector<int> order;
    app.start(form);
    form.onClick[toy::control::go.index] = [&] {
        const int run = ++runs;
        order.push_back(run);
        deepest = std::max(deepest, ++depth);
        if (run < clicks) {
            queueClick(toy::control::go);
        }
        app.pump();
        --depth;
    };

    button(toy::control::go)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == clicks; }, 5000));

    EXPECT_EQ(deepest, forms::pumpNestingLimit + 1) << "handlers nested, the outermost included";
    std::vector<int> inOrder(clicks);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(order, inOrder);
}

struct RepeatCase {
    const char* what;
    bool autoRepeat;
    long runs;
};

TEST_F(EventDispatchTest, AThirdAccessKeyPressWaitingMergesWhetherRepeatedOrPressedAgain) {
    const std::vector<RepeatCase> cases = {
        {"the keyboard repeats a held key", true, 3},
        {"the player presses three times", false, 3},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        app.start(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
        bool pressedMeanwhile = false;
        form.onClick[toy::control::go.index] = [&] {
            if (pressedMeanwhile) {
                return;
            }
            pressedMeanwhile = true;
            for (int press = 0; press < 3; ++press) {
                QTest::simulateEvent(app.window(), true, Qt::Key_G, Qt::AltModifier,
                                     QStringLiteral("g"), c.autoRepeat);
            }
        };
        form.trace.clear();

        QTest::keyClick(app.window(), Qt::Key_G, Qt::AltModifier);
        QTest::qWait(4 * toy::fastIntervalMs);

        EXPECT_EQ(runsOf("cmdGo"), c.runs);
    }
}

TEST_F(EventDispatchTest, ATextBoxCutsAPasteToItsLongestTextAndKeepsItsUndoHistoryShort) {
    app.start(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    auto* box = static_cast<QLineEdit*>(app.widget(toy::control::units));
    box->setFocus();

    box->selectAll();
    box->insert(QString(32767, QLatin1Char('7')));
    EXPECT_EQ(box->text(), QString(toy::unitsMaxLength, QLatin1Char('7')));
    EXPECT_TRUE(box->isUndoAvailable());

    button(toy::control::go)->setFocus();
    EXPECT_FALSE(box->isUndoAvailable()) << "losing the focus empties the history";
    EXPECT_EQ(box->text(), QString(toy::unitsMaxLength, QLatin1Char('7')));

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backspace);
    for (int edit = 2; edit < 100; edit += 2) {
        QTest::keyClick(box, Qt::Key_1);
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    EXPECT_TRUE(box->isUndoAvailable()) << "99 edits are kept";
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_FALSE(box->isUndoAvailable()) << "the 100th edit empties the history";
    EXPECT_EQ(box->text(), QStringLiteral("77777775"));
    EXPECT_EQ(box->cursorPosition(), toy::unitsMaxLength);
}

}  // namespace
