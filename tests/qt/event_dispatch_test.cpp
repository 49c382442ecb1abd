/*
 * Runs a toy form on the Qt runtime and checks what happens around its events: how a run ends,
 * when a handler's write is painted, which presses are dropped, when the icon arrives and how a
 * text box edits. The fixture pairs the shared test runtime with a form of its own. Tests swap in
 * handler bodies with form.on, queue input, turn the event loop and compare afterwards. Much of
 * the evidence is form.trace: a handler adds its name on entry and the name with a slash on
 * return, indented by two spaces when it runs inside another handler.
 */
#include <gtest/gtest.h>

// What is the desktop's own beyond the contract (tests/contract): its run(), when it paints, when
// the window gets its icon, and the line edit's paste and undo.

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "forms/qt/form_window.h"
#include "tests/support/qt_test_runtime.h"
#include "tests/support/toy_form.h"

namespace {

using forms::ControlId;
using Trace = std::vector<std::string>;

class EventDispatchTest : public testing::Test {
public:
    // Public: the tables of cases below hand the fixture to their steps.
    QAbstractButton* button(ControlId id) const {
        // The cast is unchecked, so id must name a control whose widget is a button.
        return static_cast<QAbstractButton*>(app.widget(id));
    }

    // A click that waits in the event queue, as a player's does, until the loop or a pump runs.
    void queueClick(ControlId id) const {
        QMetaObject::invokeMethod(button(id), &QAbstractButton::click, Qt::QueuedConnection);
    }

    // Posted like a queued click, so a load handler can ask for the close and still return before
    // it happens.
    void queueClose() const {
        QMetaObject::invokeMethod(app.window(), &QWidget::close, Qt::QueuedConnection);
    }

    // The form takes the runtime in its constructor, so app must stay declared before form.
    forms::qt::Runtime& app = testRuntime();
    toy::ToyForm form{app};
};

struct RunCase {
    const char* what;
    // Runs as the body of the load handler, so it prepares the ending while run is already under
    // way.
    std::function<void(EventDispatchTest&)> load;
    // A handler cut short by end leaves no closing entry: in the nested case neither "/cmdOther"
    // nor "/cmdGo" appears.
    Trace expected;
};

TEST_F(EventDispatchTest, RunReturnsZeroWhenTheProgramEnds) {
    const std::vector<RunCase> cases = {
        {"End from a click",
         [](EventDispatchTest& t) {
             t.form.on(forms::Handler::click(toy::cmdGo), [&t] { t.app.end(); });
             t.queueClick(toy::cmdGo);
         },
         {"load", "/load", "cmdGo"}},
        {"End from a click that a handler's pump runs",
         [](EventDispatchTest& t) {
             t.form.on(forms::Handler::click(toy::cmdOther), [&t] { t.app.end(); });
             t.form.on(forms::Handler::click(toy::cmdGo), [&t] {
                 t.queueClick(toy::cmdOther);
                 t.app.pump();
             });
             t.queueClick(toy::cmdGo);
         },
         {"load", "/load", "cmdGo", "  cmdOther"}},
        {"a close of the window", [](EventDispatchTest& t) { t.queueClose(); }, {"load", "/load"}},
        {"End in load", [](EventDispatchTest& t) { t.app.end(); }, {"load"}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        form.trace.clear();
        // The cases share one form, so a body left from the case before, such as a cmdGo that
        // calls end, would still answer.
        form.forgetBodies();
        form.on(forms::Handler::load(), [&] { c.load(*this); });

        EXPECT_EQ(app.run(form), 0);

        EXPECT_TRUE(app.ended());
        EXPECT_FALSE(app.window()->isVisible());
        // Delivers whatever the run left in the queue, so a handler that starts after the end
        // would show up in the trace.
        QCoreApplication::processEvents();
        EXPECT_EQ(form.trace, c.expected);
    }
}

// Counts the paints of one widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter sees the event before the widget does, so the count rises ahead of the
        // painting itself.
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False passes the event on; true would keep the widget from painting.
        return false;
    }
};

TEST_F(EventDispatchTest,
       AHandlersWriteIsPaintedWhenItReturnsNotDuringItsPauseNorAfterTheNextHandler) {
    app.start(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.window()));
    QCoreApplication::processEvents();
    // Installed after the window is exposed and its pending events are handled, which keeps those
    // first paints out of the count.
    PaintCounter counter(app.widget(toy::lblCaption));
    int paintsAtTheWrite = -1;
    int paintsAfterThePause = -1;
    int paintsBeforeGo = -1;
    form.on(forms::Handler::tick(toy::tmrFast), [&] {
        app.setText(toy::lblCaption, "ticked");
        paintsAtTheWrite = counter.paints;
        app.pause(std::chrono::milliseconds{10});
        paintsAfterThePause = counter.paints;
        // Stops the timer after one tick, so the trace holds a single tmrFast pair.
        app.setTimerEnabled(toy::tmrFast, false);
    });
    form.on(forms::Handler::click(toy::cmdGo), [&] { paintsBeforeGo = counter.paints; });
    app.setTimerEnabled(toy::tmrFast, true);
    // Makes the tick due without running it. Had it run here, the clear below would drop its
    // entries and the trace comparison would fail.
    app.pause(std::chrono::milliseconds{toy::fastIntervalMs + 30});
    form.trace.clear();

    // The tick is due and the click waits: one round runs the tick, then the click.
    queueClick(toy::cmdGo);
    QCoreApplication::processEvents();

    ASSERT_EQ(form.trace, (Trace{"tmrFast", "/tmrFast", "cmdGo", "/cmdGo"}));
    // One counter is read three times: readings of 0 at the write, 0 after the pause and 1 as
    // cmdGo starts would pass both checks.
    EXPECT_EQ(paintsAfterThePause, paintsAtTheWrite) << "painted during the pause";
    EXPECT_GT(paintsBeforeGo, paintsAtTheWrite) << "not painted before the next handler";
}

TEST_F(EventDispatchTest, AMousePressThatMergesIsDroppedBeforeTheButtonGoesDown) {
    struct Case {
        const char* what;
        int waiting;    // presses of Go posted before the mouse's
        bool goesDown;  // the mouse's press shows the pressed look
        long mergedByMouse;
    };
    const std::vector<Case> cases = {
        {"one press waits: the mouse's joins it", 1, true, 0},
        {"two presses wait: the mouse's merges into them", 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.start(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.window()));
        QAbstractButton* go = button(toy::cmdGo);
        bool wentDown = false;
        std::size_t mergedBefore = 0;
        int runs = 0;
        form.on(forms::Handler::click(toy::cmdGo), [&] {
            // The first run alone posts presses; later runs are just counted, or the handler would
            // keep feeding itself.
            if (runs++ > 0) {
                return;
            }
            for (int i = 0; i < c.waiting; ++i) {
                app.postClick(toy::cmdGo);
            }
            // Read after the posts, so the difference checked below covers the mouse's press
            // alone.
            mergedBefore = app.mergedPresses();
            QTest::mousePress(go, Qt::LeftButton);
            // Has to be read between press and release, because the release raises the button
            // again.
            wentDown = go->isDown();
            QTest::mouseRelease(go, Qt::LeftButton);
        });
        go->click();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        EXPECT_EQ(wentDown, c.goesDown);
        EXPECT_FALSE(go->isDown());
        EXPECT_EQ(app.mergedPresses() - mergedBefore, c.mergedByMouse);
        // One run comes from go->click(), and at most two from waiting presses. With one waiting,
        // the mouse adds another: 1 + min(1 + 1, 2) = 3. With two waiting, the mouse's is merged:
        // 1 + min(2 + 0, 2) = 3.
        EXPECT_EQ(runs, 1 + std::min(c.waiting + (c.goesDown ? 1 : 0), 2));
    }
}

// Lets Qt's own loop wait for work once, as it does between a player's events.
void waitInQtsLoop() {
    // exec blocks while there is nothing to do, whereas processEvents returns; the timer ends the
    // wait after 20 ms.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// The user's data folder, in place for the test's time, holding the test program's icon at the
// sizes the window offers.
class IconInstalledForTheUser {
public:
    IconInstalledForTheUser()
        : before_(qgetenv("XDG_DATA_HOME")), wasSet_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        // The old value is read in the initialisers, before this line overwrites it.
        qputenv("XDG_DATA_HOME", folder_.path().toLocal8Bit());
    }
    ~IconInstalledForTheUser() {
        // An unset variable and an empty one both read as an empty array, so wasSet_ decides
        // between restoring and removing.
        if (wasSet_) {
            qputenv("XDG_DATA_HOME", before_);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }
    IconInstalledForTheUser(const IconInstalledForTheUser&) = delete;
    IconInstalledForTheUser& operator=(const IconInstalledForTheUser&) = delete;

    // Writes one image per size, for example icons/hicolor/16x16/apps/korvo-tests.png, and returns
    // false at the first folder or file that fails.
    bool install(const QList<QSize>& sizes) const {
        for (const QSize& size : sizes) {
            const QString apps = folder_.filePath(
                QStringLiteral("icons/hicolor/%1x%2/apps").arg(size.width()).arg(size.height()));
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::magenta);
            if (!QDir().mkpath(apps) || !image.save(apps + QStringLiteral("/korvo-tests.png"))) {
                return false;
            }
        }
        return true;
    }

private:
    QTemporaryDir folder_;
    QByteArray before_;
    bool wasSet_;
};

TEST_F(EventDispatchTest, TheWindowGetsItsIconWhenQtsLoopWaitsAfterTheFirstPaintAndNeverInARound) {
    const QList<QSize> sizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    const IconInstalledForTheUser icon;
    ASSERT_TRUE(icon.install(sizes));

    app.start(form);
    PaintCounter windowPaints(app.window());
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowPaints.paints > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.window()->windowIcon().isNull()) << "given in a processEvents";

    // Starts true, so a handler that never runs cannot pass the check.
    bool iconInTheHandler = true;
    form.on(forms::Handler::click(toy::cmdGo), [&] {
        app.pump();
        app.pause(std::chrono::milliseconds{5});
        // Even a real wait of the loop must not bring the icon while a handler is still running.
        waitInQtsLoop();
        iconInTheHandler = !app.window()->windowIcon().isNull();
    });
    form.trace.clear();
    queueClick(toy::cmdGo);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.trace, (Trace{"cmdGo", "/cmdGo"}));
    EXPECT_FALSE(iconInTheHandler) << "given inside a round";

    waitInQtsLoop();
    EXPECT_EQ(app.window()->windowIcon().availableSizes(), sizes);
}

TEST_F(EventDispatchTest, ATextBoxCutsAPasteToItsLongestTextAndKeepsItsUndoHistoryShort) {
    app.start(form);
    // Keyboard focus needs an active window, and the undo check depends on the box really losing
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    auto* box = static_cast<QLineEdit*>(app.widget(toy::txtUnits));
    box->setFocus();

    box->selectAll();
    box->insert(QString(32767, QLatin1Char('7')));
    EXPECT_EQ(box->text(), QString(toy::unitsMaxLength, QLatin1Char('7')));
    EXPECT_TRUE(box->isUndoAvailable());

    button(toy::cmdGo)->setFocus();
    EXPECT_FALSE(box->isUndoAvailable()) << "losing the focus empties the history";
    EXPECT_EQ(box->text(), QString(toy::unitsMaxLength, QLatin1Char('7')));

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backspace);
    // The Backspace above is edit 1 and these 49 pairs are edits 2 to 99, which makes the next key
    // the 100th.
    for (int edit = 2; edit < 100; edit += 2) {
        QTest::keyClick(box, Qt::Key_1);
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    EXPECT_TRUE(box->isUndoAvailable()) << "99 edits are kept";
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_FALSE(box->isUndoAvailable()) << "the 100th edit empties the history";
    // The Backspaces leave seven of the eight sevens, and the 5 fills the last place.
    EXPECT_EQ(box->text(), QStringLiteral("77777775"));
    EXPECT_EQ(box->cursorPosition(), toy::unitsMaxLength);
}

}  // namespace
