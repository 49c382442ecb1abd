/*
 * Checks the window as it stands after opening: its fixed size, where controls sit, the colours
 * painted, the texts and fonts, and the controls kept out of view. The tests reach the window
 * through the fixture's app and its widget(), text() and grab(). Most walk a table of cases, with
 * a SCOPED_TRACE that names the failing one. Colours are judged on the grabbed picture by
 * regionProblem and texts by textFitProblem; both give an empty string when the rule holds, so
 * comparing with "" prints the reason for a failure. The expected figures are literals, so a
 * change of design has to be made here too.
 */
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <string>
#include <vector>

#include "tests/window_qt/game_window_test.h"
#include "tests/window_qt/pixels.h"
#include "tests/window_qt/text_fit.h"

namespace {

using forms::ControlId;
using namespace korvo::control;

const QColor teal = rgb(korvo::colour::teal);
const QColor silver = rgb(korvo::colour::silver);
const QColor buyGreen = rgb(korvo::colour::buyGreen);
const QColor sellRust = rgb(korvo::colour::sellRust);
const QColor paleCyan = rgb(korvo::colour::paleCyan);

TEST_F(GameWindowTest, TheWindowIsFixedAtItsDesignedClientSize) {
    EXPECT_EQ(app.window()->size(), QSize(650, 483));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(app.window()->minimumSize(), QSize(650, 483));
    EXPECT_EQ(app.window()->maximumSize(), QSize(650, 483));
    EXPECT_EQ(app.window()->windowTitle(), QStringLiteral("Korvo"));
    // The picture has one pixel for each unit of the window's coordinates, which lets the region
    // tests below address it with layout rectangles.
    EXPECT_EQ(grab().size(), QSize(650, 483));
}

// As "x,y w x h", which reads well in a failure.
std::string rectText(const QRect& rect) {
    // Buy's rectangle, for one, reads "120,276 89 x 41".
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + " x " + std::to_string(rect.height());
}

struct GeometryCase {
    const char* what;
    ControlId control;
    QRect pixels;
};

TEST_F(GameWindowTest, ControlsSitAtTheirRectanglesInPixels) {
    const std::vector<GeometryCase> cases = {
        {"Buy frame", Shape1, QRect(114, 268, 101, 55)},
        {"Buy", cmdBuy, QRect(120, 276, 89, 41)},
        {"Sell frame", Shape2, QRect(442, 268, 101, 55)},
        {"Sell", cmdSell, QRect(448, 276, 89, 41)},
        {"cash display", lblCash, QRect(266, 282, 129, 25)},
        {"time-left line", lblTimeLeft, QRect(260, 350, 145, 21)},
        {"intro", Label5, QRect(88, 24, 481, 41)},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // geometry() is relative to the parent widget and leaves out any window frame.
        EXPECT_EQ(rectText(widget(c.control)->geometry()), rectText(c.pixels));
    }
}

// With Coverage::Every the region is wholly of the colour; with Coverage::None the colour is
// absent from it, whatever else is painted there.
struct RegionCase {
    const char* what;
    QRect region;
    QColor colour;
    Coverage coverage;
};

// None with the background colour shows that a control covers its rectangle without fixing the
// colours of its border or caption. The backs of the buttons are sampled only in strips above and
// below the caption, since the letters would break an Every rule.
TEST_F(GameWindowTest, OpenedWindowPaintsTheButtonsInTealFramesAndABlankCashBox) {
    // QRect's right and bottom edges are x + width - 1 and y + height - 1. Buy's frame spans x 114
    // to 214 and Buy 120 to 208, which leaves margins of 5 pixels at 115 to 119 and 209 to 213.
    // Downwards the frame spans 268 to 322 and Buy 276 to 316, so the margin is 7 rows above and 5
    // below. Moving a button means working out its margins again.
    const std::vector<RegionCase> cases = {
        {"background above the intro", QRect(0, 0, 650, 20), teal, Coverage::Every},
        {"background below Start, Stop and Exit", QRect(0, 445, 650, 38), teal, Coverage::Every},

        {"Buy frame's top line", QRect(114, 268, 101, 1), silver, Coverage::Every},
        {"Buy frame's bottom line", QRect(114, 322, 101, 1), silver, Coverage::Every},
        {"Buy frame's margin, left", QRect(115, 269, 5, 53), teal, Coverage::Every},
        {"Buy frame's margin, right", QRect(209, 269, 5, 53), teal, Coverage::Every},
        {"Buy frame's margin, above", QRect(115, 269, 99, 7), teal, Coverage::Every},
        {"Buy frame's margin, below", QRect(115, 317, 99, 5), teal, Coverage::Every},
        {"Buy covers its whole rectangle", QRect(120, 276, 89, 41), teal, Coverage::None},
        {"Buy's back above its caption", QRect(122, 278, 87, 7), buyGreen, Coverage::Every},
        {"Buy's back below its caption", QRect(122, 309, 87, 8), buyGreen, Coverage::Every},

        {"Sell frame's top line", QRect(442, 268, 101, 1), silver, Coverage::Every},
        {"Sell frame's margin, left", QRect(443, 269, 5, 53), teal, Coverage::Every},
        {"Sell frame's margin, right", QRect(537, 269, 5, 53), teal, Coverage::Every},
        {"Sell frame's margin, above", QRect(443, 269, 99, 7), teal, Coverage::Every},
        {"Sell frame's margin, below", QRect(443, 317, 99, 5), teal, Coverage::Every},
        {"Sell covers its whole rectangle", QRect(448, 276, 89, 41), teal, Coverage::None},
        {"Sell's back above its caption", QRect(450, 278, 87, 7), sellRust, Coverage::Every},
        {"Sell's back below its caption", QRect(450, 309, 87, 8), sellRust, Coverage::Every},

        {"cash box inside its border", QRect(268, 284, 125, 21), paleCyan, Coverage::Every},
        {"cash box's border, top", QRect(266, 282, 129, 1), paleCyan, Coverage::None},
        {"cash box's border, bottom", QRect(266, 306, 129, 1), paleCyan, Coverage::None},
        {"cash box's border, left", QRect(266, 282, 1, 25), paleCyan, Coverage::None},
        {"cash box's border, right", QRect(394, 282, 1, 25), paleCyan, Coverage::None},
        {"cash box's border is drawn over its own rectangle", QRect(266, 282, 129, 25), teal,
         Coverage::None},
        {"background just above the cash box", QRect(265, 281, 131, 1), teal, Coverage::Every},
        {"background just below the cash box", QRect(265, 307, 131, 1), teal, Coverage::Every},
    };
    // One picture serves all the cases, so they judge the same moment.
    const QImage image = grab();
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(regionProblem(image, c.region, c.colour, c.coverage), "");
    }
}

// The text is the raw one, with the "&" that marks a button's shortcut letter. The point sizes
// used are exact in binary, so they can be compared with ==.
struct TextCase {
    ControlId control;
    const char* text;
    double points;
    bool bold;
    Lines lines;
};

TEST_F(GameWindowTest, VisibleControlsShowTheirOpeningTextsWholeInTheirFonts) {
    const std::vector<TextCase> cases = {
        {Label5,
         "Imagine an A.I. program advises you to buy or sell. You choose the number of units "
         "based on the size of the spread in your favor.",
         12.0, false, Lines::Wrapped},
        {Label1, "Asking Price", 12.0, true, Lines::One},
        {Label2, "Bidding Price", 12.0, true, Lines::One},
        {lblAskPrice, "", 12.0, false, Lines::One},
        {lblBidPrice, "", 12.0, false, Lines::One},
        {Label8, "", 13.5, true, Lines::One},
        {txtAsk, "10", 12.0, false, Lines::One},
        {txtBid, "10", 12.0, false, Lines::One},
        {Label10, "Cash Value Earned", 12.0, true, Lines::One},
        {cmdBuy, "&Buy", 12.0, true, Lines::One},
        {cmdSell, "&Sell", 12.0, true, Lines::One},
        {lblCash, "", 12.0, false, Lines::One},
        {lblTimeLeft, "Time Left: 60 sec", 12.0, true, Lines::One},
        {Command3, "Start", 9.75, false, Lines::One},
        {Command2, "Stop", 9.75, false, Lines::One},
        {Command1, "Exit", 9.75, false, Lines::One},
    };
    for (const TextCase& c : cases) {
        const QWidget* control = widget(c.control);
        const QFont font = control->font();
        // QFontInfo names the family the machine really supplies, which may differ from the one
        // asked for and can explain a text that does not fit.
        SCOPED_TRACE(control->objectName().toStdString() + " in " +
                     QFontInfo(font).family().toStdString());
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(text(c.control), c.text);
        EXPECT_EQ(font.pointSizeF(), c.points);
        EXPECT_EQ(font.bold(), c.bold);
        // The displays that open blank have nothing to measure.
        if (*c.text != '\0') {
            EXPECT_EQ(textFitProblem(control, QString::fromUtf8(c.text), c.lines), "");
        }
        // textFitProblem only measures as if the text wrapped; the label must also be set to do
        // so. A Wrapped case has to name a QLabel, as the cast gives null for other widgets.
        if (c.lines == Lines::Wrapped) {
            EXPECT_TRUE(qobject_cast<const QLabel*>(control)->wordWrap());
        }
    }
}

TEST_F(GameWindowTest, HiddenControlsExistAndNeverShow) {
    QCoreApplication::processEvents();
    // A child of a hidden window is never visible, so without this the checks below would pass for
    // the wrong reason.
    ASSERT_TRUE(app.window()->isVisible());
    for (ControlId control :
         {Label3, lblAskUnits, Label4, lblBidUnits, Label7, lblInventory, Label6}) {
        const QWidget* hidden = widget(control);
        ASSERT_NE(hidden, nullptr);
        SCOPED_TRACE(hidden->objectName().toStdString());
        // The window as parent puts geometry() in the same coordinates as the window's rect(),
        // which the last check relies on.
        EXPECT_EQ(hidden->parentWidget(), app.window());
        EXPECT_FALSE(hidden->isVisible());
        // contains() asks for the whole rectangle, so a control that sticks out only in part meets
        // this too.
        EXPECT_FALSE(app.window()->rect().contains(hidden->geometry()));
    }
}

}  // namespace
