#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <string>
#include <vector>

#include "tests/desktop/desktop_test.h"

namespace {

using forms::ControlId;
using namespace korvo::control;

QString accessibleText(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(which) : QStringLiteral("<no accessible interface>");
}

class AccessibilityTest : public DesktopTest {
protected:
    void SetUp() override { startWith(korvo::IcuLocale("en_US")); }

    QString name(ControlId control) const {
        return accessibleText(widget(control), QAccessible::Name);
    }
    QString description(ControlId control) const {
        return accessibleText(widget(control), QAccessible::Description);
    }
};

struct ControlCase {
    const char* what;
    ControlId control;
    QAccessible::Role role;
    const char* name;
    const char* description;
    const char* accelerator;
};

TEST_F(AccessibilityTest, EveryControlOfTheOpenedWindowSaysWhatItIs) {
    const std::vector<ControlCase> cases = {
        {"intro", Label5, QAccessible::StaticText,
         "Imagine an A.I. program advises you to buy or sell. You choose the number of units based "
         "on the size of the spread in your favor.",
         "", ""},
        {"ask caption", Label1, QAccessible::StaticText, "Asking Price", "", ""},
        {"bid caption", Label2, QAccessible::StaticText, "Bidding Price", "", ""},
        {"blank ask price", lblAskPrice, QAccessible::StaticText, "Asking Price", "", ""},
        {"blank bid price", lblBidPrice, QAccessible::StaticText, "Bidding Price", "", ""},
        {"Buy's unit box", txtAsk, QAccessible::EditableText, "Units to buy", "", ""},
        {"Sell's unit box", txtBid, QAccessible::EditableText, "Units to sell", "", ""},
        {"cash caption", Label10, QAccessible::StaticText, "Cash Value Earned", "", ""},
        {"Buy's frame, unlit", Shape1, QAccessible::Client, "Buy frame", "", ""},
        {"Sell's frame, unlit", Shape2, QAccessible::Client, "Sell frame", "", ""},
        {"Buy", cmdBuy, QAccessible::Button, "Buy", "", "Alt+B"},
        {"Sell", cmdSell, QAccessible::Button, "Sell", "", "Alt+S"},
        {"blank cash display", lblCash, QAccessible::StaticText, "Cash Value Earned", "", ""},
        {"time left", lblTimeLeft, QAccessible::StaticText, "Time Left: 60 sec", "", ""},
        {"Start", Command3, QAccessible::Button, "Start", "", ""},
        {"Stop", Command2, QAccessible::Button, "Stop", "", ""},
        {"Exit", Command1, QAccessible::Button, "Exit", "", ""},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget(c.control));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(c.description));
        EXPECT_EQ(accessible->text(QAccessible::Accelerator), QString::fromUtf8(c.accelerator));
        EXPECT_FALSE(accessible->state().invisible);
    }
}

// Walks the window as a screen reader does, so a control added later without a name shows up.
TEST_F(AccessibilityTest, TheWindowAndEveryShownChildHaveANameOnceAGameRuns) {
    click(Command3);
    game().tmrAsk_Timer();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(app.window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Korvo"));
    int shownChildren = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child->state().invisible) {
            continue;
        }
        ++shownChildren;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
            << child->object()->objectName().toStdString() << " has no accessible name";
    }
    EXPECT_EQ(shownChildren, 18) << "every control the player sees, and none of the hidden ones";
}

TEST_F(AccessibilityTest, APriceOrCashDisplayIsNamedByItsCaptionAndDescribedByWhatItShows) {
    click(Command3);
    game().tmrAsk_Timer();
    game().cmdBuy_Click();
    game().tmrAsk_Timer();
    for (const ControlId display : {lblAskPrice, lblBidPrice, lblCash}) {
        SCOPED_TRACE(widget(display)->objectName().toStdString());
        EXPECT_TRUE(shown(display).startsWith(QLatin1Char('$')) ||
                    shown(display).startsWith(QStringLiteral("-$")))
            << shown(display).toStdString();
        EXPECT_EQ(description(display), shown(display));
    }
    EXPECT_EQ(name(lblAskPrice), QStringLiteral("Asking Price"));
    EXPECT_EQ(name(lblCash), QStringLiteral("Cash Value Earned"));

    click(Command2);
    EXPECT_EQ(description(lblAskPrice), QString());
    EXPECT_EQ(description(lblBidPrice), QString());
}

TEST_F(AccessibilityTest, TheAdviceOfTheFramesIsReadAsTheirButtonsDescription) {
    struct Step {
        const char* what;
        const char* spread;  // written to the spread carrier, as the bid tick writes it
        const char* buy;
        const char* sell;
    };
    const std::vector<Step> steps = {
        {"a spread above 1 advises Buy", "3.5", "advised", ""},
        {"a spread below 1 advises Sell", "-12.25", "", "advised"},
        {"a spread of exactly 1 leaves the advice as it was", "1", "", "advised"},
        {"a spread of 1.01 advises Buy again", "1.01", "advised", ""},
    };
    click(Command3);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        app.setText(Label7, step.spread);
        EXPECT_EQ(description(cmdBuy), QString::fromUtf8(step.buy));
        EXPECT_EQ(description(Shape1), QString::fromUtf8(step.buy));
        EXPECT_EQ(description(cmdSell), QString::fromUtf8(step.sell));
        EXPECT_EQ(description(Shape2), QString::fromUtf8(step.sell));
    }

    click(Command2);
    EXPECT_EQ(description(cmdBuy), QString()) << "Stop puts both frames out";
    EXPECT_EQ(description(cmdSell), QString());
}

TEST_F(AccessibilityTest, AUnitBoxWithoutANumberDescribesWhatIsWrong) {
    QWidget* box = widget(txtAsk);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("ten"));
    EXPECT_EQ(accessibleText(box, QAccessible::Value), QStringLiteral("ten"));
    EXPECT_EQ(description(txtAsk), QStringLiteral("Enter a number of units"));

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("12"));
    EXPECT_EQ(description(txtAsk), QString());
    EXPECT_EQ(name(txtAsk), QStringLiteral("Units to buy"));
}

}  // namespace
