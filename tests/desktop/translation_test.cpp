// The desktop window in German as a player and a screen reader meet it: the access keys that its
// catalog marks deal beside the game's own, and every name, description and saying is the
// catalog's.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QTest>
#include <string>
#include <vector>

#include "forms/qt/announcer.h"
#include "tests/desktop/desktop_test.h"
#include "tests/support/built_catalogs.h"
#include "window/messages.h"

namespace {

using korvo::Message;
using namespace korvo::control;

// Starts the game with the German locale and catalog, and keeps each announcement until said
// collects it.
class GermanDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        startWith(korvo::IcuLocale("de_DE"), german);
        QObject::connect(&app.window()->accessibleTexts()->announcer(), &forms::qt::Announcer::said,
                         app.window(), [this](const QString& text) { spoken.push_back(text); });
    }

    // Expected words come from the same catalog that the window was given, so a reworded
    // translation does not break these tests.
    std::string de(Message id) const { return std::string(german.text(id)); }
    QString accessible(forms::ControlId control, QAccessible::Text which) const {
        return QAccessible::queryAccessibleInterface(widget(control))->text(which);
    }
    // Returns everything said since the last call and forgets it. The event loop runs before the
    // flush, so that announcements made by posted events are included.
    std::vector<std::string> said() {
        QCoreApplication::processEvents();
        app.sayAnnouncementsNow();
        std::vector<std::string> texts;
        for (const QString& text : spoken) {
            texts.push_back(text.toStdString());
        }
        spoken.clear();
        return texts;
    }

    const korvo::Catalog german = builtCatalog("de");
    std::vector<QString> spoken;
};

TEST_F(GermanDesktopTest, TheCatalogsAccessKeysDealBesideTheGamesOwn) {
    // Access keys are shortcuts, which Qt matches only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    struct Press {
        const char* what;
        Qt::Key key;
        const char* inventory;  // after the press, each on a fresh quote of 965 units
    };
    // Kaufen is Alt+K, Verkaufen Alt+V; Alt+B and Alt+S, the game's keys, deal as well.
    for (const Press& press : {Press{"Alt+K", Qt::Key_K, "965"}, Press{"Alt+B", Qt::Key_B, "1930"},
                               Press{"Alt+V", Qt::Key_V, "965"}, Press{"Alt+S", Qt::Key_S, "0"}}) {
        SCOPED_TRACE(press.what);
        // Each press needs a quote of its own. Buying 965 twice gives 965 and then 1930; selling
        // 965 twice brings it back to 965 and then to 0.
        game().tmrAsk_Timer();
        QTest::keyClick(app.window(), press.key, Qt::AltModifier);
        EXPECT_EQ(app.text(lblInventory), press.inventory);
    }
}

TEST_F(GermanDesktopTest, AScreenReaderHearsTheCatalogsWords) {
    EXPECT_EQ(accessible(txtAsk, QAccessible::Name).toStdString(), de(Message::UnitsToBuy));
    EXPECT_EQ(accessible(txtBid, QAccessible::Name).toStdString(), de(Message::UnitsToSell));
    EXPECT_EQ(accessible(Shape1, QAccessible::Name).toStdString(), de(Message::BuyFrame));
    EXPECT_EQ(accessible(cmdSell, QAccessible::Name).toStdString(), "Verkaufen");
    // Drops whatever was said while the window opened.
    said();

    click(Command3);
    EXPECT_EQ(said(), std::vector<std::string>{german.filled(Message::TimeLeft, "59")});
    // The spread is written with a decimal comma, as this locale writes it; 3,5 is above 1 and
    // advises Buy, while -2 below is under 1 and advises Sell.
    app.setText(Label7, "3,5");
    EXPECT_EQ(said(), std::vector<std::string>{de(Message::BuyAdvised)});
    EXPECT_EQ(accessible(cmdBuy, QAccessible::Description).toStdString(), de(Message::Advised));
    app.setText(Label7, "-2");
    EXPECT_EQ(said(), std::vector<std::string>{de(Message::SellAdvised)});
    click(cmdSell);
    ASSERT_FALSE(shown(lblCash).isEmpty());
    // simplified turns the no-break space before the currency sign into a plain one, which is how
    // the amount is spoken. The accessible name below keeps the label's text as it stands.
    EXPECT_EQ(said(), std::vector<std::string>{de(Message::CashValueEarned) + " " +
                                               shown(lblCash).simplified().toStdString()});
    EXPECT_EQ(accessible(lblCash, QAccessible::Name),
              QString::fromStdString(de(Message::CashValueEarned)) + " " + shown(lblCash));
    // 29 ticks take the clock from 59 to 30, and the one thing said of them is the 30.
    for (int second = 59; second > 30; --second) {
        game().tmrClock_Timer();
    }
    EXPECT_EQ(said(), std::vector<std::string>{german.filled(Message::TimeLeft, "30")});
    click(Command2);
    // The end is said as one text: the time at 0, then the cash with its caption.
    EXPECT_EQ(said(), std::vector<std::string>{"Restzeit: 0. " + de(Message::CashValueEarned) +
                                               " " + shown(lblCash).simplified().toStdString()});
}

}  // namespace
