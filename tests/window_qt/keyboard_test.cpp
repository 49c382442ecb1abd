/*
 * Sends Qt key events to the shown window and reads their effect from the focused widget, the
 * labels and the game's state. Tab goes to whichever widget has the focus, the Alt keys to the
 * window itself, and each test first waits for the window to be active. The dealing tests start a
 * fresh game on the shared runtime for each case or language and play one beat before each press,
 * so the inventory counts from zero in steps of 965.
 */
#include <QApplication>
#include <QTest>
#include <cctype>
#include <string>
#include <vector>

#include "market/text.h"
#include "tests/support/built_catalogs.h"
#include "tests/window_qt/game_window_test.h"

namespace {

using forms::ControlId;
using namespace korvo::control;

std::string nameOf(const QWidget* widget) {
    return widget ? widget->objectName().toStdString() : "no widget";
}

TEST_F(GameWindowTest, BuyHoldsTheFocusAtOpeningAndTabFollowsTheTabIndexes) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    // Buy stands at both ends to show that Tab wraps round; the loop starts at 1 because the first
    // entry is the opening focus.
    const std::vector<ControlId> order = {cmdBuy,   cmdSell,  txtAsk,   txtBid,
                                          Command1, Command2, Command3, cmdBuy};

    EXPECT_EQ(nameOf(QApplication::focusWidget()), "cmdBuy");
    for (std::size_t step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(widget(order[step])))
            << "after Tab " << step;
    }
}

struct AccessKeyCase {
    const char* what;
    Qt::Key key;
    std::vector<std::string> inventoryAfterEachPress;
};

TEST_F(GameWindowTest, EachPressOfAnAccessKeyDealsOnceAndAtOnce) {
    // Each press follows a beat, so each has a fresh quote of 965 units to deal.
    const std::vector<AccessKeyCase> cases = {
        {"Alt+B buys", Qt::Key_B, {"965", "1930", "2895", "3860"}},
        {"Alt+S sells", Qt::Key_S, {"-965", "-1930", "-2895", "-3860"}},
    };
    for (const AccessKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Once this game is started, text() reads its labels through the runtime, while the
        // fixture's state() still belongs to the fixture's own game; hence fresh.state() below.
        korvo::frmKorvo fresh{app, locale};
        app.start(fresh);
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));

        for (std::size_t press = 0; press < c.inventoryAfterEachPress.size(); ++press) {
            SCOPED_TRACE("press " + std::to_string(press + 1));
            fresh.tmrAsk_Timer();
            const market::Money cashBefore = fresh.state().Cash;

            QTest::keyClick(app.window(), c.key, Qt::AltModifier);

            EXPECT_EQ(text(lblInventory), c.inventoryAfterEachPress[press]);
            EXPECT_NE(fresh.state().Cash.raw(), cashBefore.raw());
            EXPECT_EQ(text(lblCash), market::currencyText(fresh.state().Cash, locale));
        }
    }
}

// Qt names a letter's key by its upper-case code point.
Qt::Key keyOf(char32_t letter) {
    // A small к, U+043A, becomes U+041A, and b becomes 0x42, which is Qt::Key_B.
    return static_cast<Qt::Key>(forms::upperLetter(letter));
}

// Alt+B and Alt+S are the game's keys in every language; the letters a catalog underlines deal
// beside them.
TEST_F(GameWindowTest, InEveryLanguageTheGamesKeysAndTheUnderlinedLettersDeal) {
    for (const std::string& language : builtLanguages()) {
        SCOPED_TRACE(language);
        const korvo::Catalog words = builtCatalog(language);
        const char32_t buyLetter = forms::accessKeyOf(words.layout().controls[cmdBuy.index].text);
        const char32_t sellLetter = forms::accessKeyOf(words.layout().controls[cmdSell.index].text);
        // Zero stands for a caption with no marked letter, which would leave no key to press.
        ASSERT_NE(buyLetter, 0u);
        ASSERT_NE(sellLetter, 0u);
        // The catalog is declared before the game that is given it, so it outlives that game.
        korvo::frmKorvo fresh{app, locale, words};
        app.start(fresh);
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));

        // Each press follows a beat, so each has a fresh quote of 965 units to deal.
        const std::vector<AccessKeyCase> presses = {
            {"Alt+B", Qt::Key_B, {"965"}},
            {"the catalog's Buy letter", keyOf(buyLetter), {"1930"}},
            {"Alt+S", Qt::Key_S, {"965"}},
            {"the catalog's Sell letter", keyOf(sellLetter), {"0"}},
        };
        // The inventory runs on through the four presses: 965, 1930, back to 965, then 0. A key
        // that dealt twice or not at all would miss its figure.
        for (const AccessKeyCase& press : presses) {
            SCOPED_TRACE(press.what);
            fresh.tmrAsk_Timer();
            const market::Money cashBefore = fresh.state().Cash;

            // Given its text, QTest sends a key beyond ASCII (Alt+К) as a keyboard would.
            const QString typed = QString(QChar(static_cast<char16_t>(press.key))).toLower();
            QTest::sendKeyEvent(QTest::Click, app.window(), press.key, typed, Qt::AltModifier);

            EXPECT_EQ(text(lblInventory), press.inventoryAfterEachPress.front());
            EXPECT_NE(fresh.state().Cash.raw(), cashBefore.raw());
        }
    }
}

}  // namespace
