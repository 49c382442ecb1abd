#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

#include "tests/window_qt/game_window_test.h"

// This test waits on the wall clock on purpose: it proves that the clock runs on a real timer.
namespace {

using namespace korvo::control;

TEST_F(GameWindowTest, AfterStartTheClockTakesASecondOffEachSecond) {
    static_cast<QAbstractButton*>(widget(Command3))->click();
    QElapsedTimer sinceStart;
    sinceStart.start();
    EXPECT_EQ(text(lblTimeLeft), "Time Left: 59 sec");

    while (text(lblTimeLeft) == "Time Left: 59 sec" && sinceStart.elapsed() < 1500) {
        QTest::qWait(5);
    }

    EXPECT_EQ(text(lblTimeLeft), "Time Left: 58 sec");
    EXPECT_GE(sinceStart.elapsed(), 900);
    EXPECT_LT(sinceStart.elapsed(), 1500);
}

}  // namespace
