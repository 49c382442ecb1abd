/*
 * Plays beats by calling the ask timer's handler directly, without waiting for the clock, and
 * compares what the window shows with the game's state and with the pixels of a grabbed image. The
 * prices are random, so expected texts and colours are worked out from the state after each beat
 * rather than written down. The first test follows the frames from beat to beat until each side
 * has been advised, then stops the game; the second deals by keyboard on a single quote.
 */
#include <QAbstractButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "market/text.h"
#include "tests/window_qt/game_window_test.h"
#include "tests/window_qt/pixels.h"
#include "tests/window_qt/text_fit.h"

namespace {

using namespace korvo::control;
using market::Money;

const QColor teal = rgb(korvo::colour::teal);
const QColor adviceGreen = rgb(korvo::colour::adviceGreen);

// The four sides of the margin that a frame shows around its button.
std::vector<QRect> buyFrameMargin() {
    // Left, right, top and bottom strips of a frame at 115, 269 that is 99 wide and 53 high. They
    // leave x 120 to 208 and y 276 to 316 for the button, and they overlap at the corners.
    return {QRect(115, 269, 5, 53), QRect(209, 269, 5, 53), QRect(115, 269, 99, 7),
            QRect(115, 317, 99, 5)};
}
std::vector<QRect> sellFrameMargin() {
    return {QRect(443, 269, 5, 53), QRect(537, 269, 5, 53), QRect(443, 269, 99, 7),
            QRect(443, 317, 99, 5)};
}

void expectMargin(const QImage& image, const std::vector<QRect>& margin, const QColor& colour) {
    for (const QRect& side : margin) {
        EXPECT_EQ(regionProblem(image, side, colour, Coverage::Every), "");
    }
}

class BeatTest : public GameWindowTest {
protected:
    QString shown(forms::ControlId control) const { return QString::fromStdString(text(control)); }
    void click(forms::ControlId button) const {
        // The cast checks nothing, so pass only a control whose widget is a button.
        static_cast<QAbstractButton*>(widget(button))->click();
    }
};

TEST_F(BeatTest, ABeatShowsBothPricesTheSpreadLineAndLightsTheAdvisedFrame) {
    const QRegularExpression priceForm(QStringLiteral("^\\$\\d{1,3}\\.\\d\\d$"));
    // Both sides must light at least once; a side missing for this many random beats would
    // mean the frames do not follow the spread.
    constexpr int mostBeats = 64;
    bool buyLit = false;
    bool sellLit = false;
    // The expected colours live outside the loop because a beat with a spread of 1 is checked
    // against those of the beat before.
    QColor buyFrame = teal;
    QColor sellFrame = teal;
    for (int beat = 1; beat <= mostBeats && !(buyLit && sellLit); ++beat) {
        SCOPED_TRACE("beat " + std::to_string(beat));
        game.tmrAsk_Timer();
        const market::GameState& now = state();

        EXPECT_EQ(text(lblAskPrice), market::currencyText(now.AskPrice, locale));
        EXPECT_EQ(text(lblBidPrice), market::currencyText(now.BidPrice, locale));
        EXPECT_TRUE(priceForm.match(shown(lblAskPrice)).hasMatch()) << text(lblAskPrice);
        EXPECT_TRUE(priceForm.match(shown(lblBidPrice)).hasMatch()) << text(lblBidPrice);
        EXPECT_EQ(text(Label8), "Bid Ask Spread  =  " + market::plainText(now.Spread, locale));
        for (forms::ControlId display : {lblAskPrice, lblBidPrice, Label8}) {
            EXPECT_EQ(textFitProblem(widget(display), shown(display), Lines::One), "");
        }

        // A spread of exactly 1 advises nothing and leaves the frames as they were.
        if (now.Spread > Money::whole(1)) {
            buyFrame = adviceGreen;
            sellFrame = teal;
            buyLit = true;
        } else if (now.Spread < Money::whole(1)) {
            buyFrame = teal;
            sellFrame = adviceGreen;
            sellLit = true;
        }
        const QImage image = grab();
        expectMargin(image, buyFrameMargin(), buyFrame);
        expectMargin(image, sellFrameMargin(), sellFrame);
    }
    EXPECT_TRUE(buyLit);
    EXPECT_TRUE(sellLit);

    click(Command2);

    const QImage stopped = grab();
    expectMargin(stopped, buyFrameMargin(), teal);
    expectMargin(stopped, sellFrameMargin(), teal);
    EXPECT_EQ(text(Label8), "");
    EXPECT_EQ(text(lblAskPrice), "");
    EXPECT_EQ(text(lblBidPrice), "");
}

TEST_F(BeatTest, BuyAfterABeatShowsTheNewCashInCurrencyText) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    game.tmrAsk_Timer();
    // This is a copy, because the deal changes the state that state() refers to.
    const market::GameState quoted = state();
    ASSERT_EQ(quoted.Cash.raw(), 0);
    ASSERT_EQ(quoted.AskUnits.raw(), Money::whole(965).raw());
    // The raw price is multiplied by the plain count 965, since two raw amounts would carry
    // Money's scale twice: an ask of $2.00 gives $1,930.00.
    const std::int64_t value = quoted.AskPrice.raw() * 965;
    // Buying earns the value when the spread is above 1 and costs it otherwise, at a spread of
    // exactly 1 too.
    const bool followsAdvice = quoted.Spread > Money::whole(1);
    const Money expected = Money::fromRaw(followsAdvice ? value : -value);

    QTest::keyClick(app.window(), Qt::Key_B, Qt::AltModifier);

    EXPECT_EQ(state().Cash.raw(), expected.raw());
    EXPECT_EQ(text(lblCash), market::currencyText(expected, locale));
    EXPECT_NE(text(lblCash), "$0.00");
    EXPECT_EQ(textFitProblem(widget(lblCash), shown(lblCash), Lines::One), "");
}

}  // namespace
