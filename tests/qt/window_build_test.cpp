/*
 * Starts a toy form on the Qt runtime and checks the window built from its tables: geometry,
 * fonts, colours, visibility, focus order and the mark for bad input. The fixture starts the form
 * before each test, so the bodies find a finished window. Colours are judged from an image grabbed
 * from the window, the rest from the widgets' own properties.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <string>
#include <vector>

#include "forms/qt/form_window.h"
#include "tests/support/qt_test_runtime.h"
#include "tests/support/toy_form.h"

namespace {

using forms::ControlId;

// Takes the BGR value apart, because QColor expects red, green and blue in that order.
QColor rgb(forms::BgrColour colour) {
    return QColor(forms::redOf(colour), forms::greenOf(colour), forms::blueOf(colour));
}

// As "#rrggbb", which reads well in a failure and drops the palette's extra precision.
std::string colourName(const QColor& colour) {
    return colour.name().toStdString();
}
// The point counts image pixels, which equal window coordinates while the device pixel ratio is 1.
std::string colourAt(const QImage& image, QPoint at) {
    return colourName(QColor(image.pixel(at)));
}

class WindowBuildTest : public testing::Test {
protected:
    void SetUp() override { app.start(form); }

    forms::qt::Runtime& app = testRuntime();
    toy::ToyForm form{app};
};

struct GeometryCase {
    const char* what;
    ControlId control;
    QRect pixels;
};

TEST_F(WindowBuildTest, GeometryComesFromTwipsAtFifteenToAPixel) {
    EXPECT_EQ(app.window()->size(), QSize(400, 220));
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    EXPECT_EQ(app.window()->minimumSize(), app.window()->maximumSize());

    const std::vector<GeometryCase> cases = {
        {"label", toy::lblCaption, QRect(20, 20, 120, 25)},
        {"text box", toy::txtUnits, QRect(20, 80, 89, 25)},
        {"shape", toy::Shape1, QRect(154, 72, 101, 55)},
        {"button", toy::cmdGo, QRect(160, 80, 89, 41)},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app.widget(c.control)->geometry(), c.pixels);
    }
}

TEST_F(WindowBuildTest, FontsComeFromTheTableWithAFaceOfTheSameWidths) {
    const QFont font = app.widget(toy::lblCaption)->font();
    EXPECT_EQ(font.pointSizeF(), 12.0);
    EXPECT_TRUE(font.bold());
    // QFont repeats the family that was asked for, while QFontInfo names the one Qt really found.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(app.widget(toy::lblHidden)->font(), QApplication::font());
}

struct PixelCase {
    const char* what;
    QPoint at;
    QColor expected;
};

TEST_F(WindowBuildTest, PaintedColoursAreTheTablesAndFlatUnderFusion) {
    const QPalette platform = QGuiApplication::palette();
    // The points follow from the rectangles in the geometry test. The shape covers x 154 to 254
    // and the button x 160 to 248, so x 157 lies in the margin between them. Likewise y 124 lies
    // below the button's last row, 120, and above the shape's last, 126.
    const std::vector<PixelCase> cases = {
        {"window background", QPoint(5, 5), rgb(toy::teal)},
        {"opaque label back", QPoint(135, 40), rgb(toy::paleCyan)},
        {"flat label border", QPoint(20, 32), platform.color(QPalette::WindowText)},
        {"label in the window background colour", QPoint(200, 32),
         platform.color(QPalette::Window)},
        {"sunken border, shaded above", QPoint(200, 20), platform.color(QPalette::Dark)},
        {"sunken border, lit below", QPoint(200, 44), platform.color(QPalette::Light)},
        {"button back near its top", QPoint(166, 85), rgb(toy::goGreen)},
        {"button back near its bottom", QPoint(166, 116), rgb(toy::goGreen)},
        {"frame margin beside the button", QPoint(157, 100), rgb(toy::adviceGreen)},
        {"frame margin below the button", QPoint(200, 124), rgb(toy::adviceGreen)},
        {"frame border", QPoint(154, 72), rgb(toy::silver)},
        {"hidden label's place", QPoint(40, 170), rgb(toy::teal)},
    };
    // One grab serves all the cases, since none of them changes the window.
    const QImage image = app.window()->grab().toImage();
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(colourAt(image, c.at), colourName(c.expected));
    }
}

TEST_F(WindowBuildTest, BackColourWritesRepaintTheControl) {
    app.setBackColour(toy::Shape1, toy::teal);
    app.setBackColour(toy::lblCaption, toy::adviceGreen);

    const QImage image = app.window()->grab().toImage();
    // The same two points showed adviceGreen and paleCyan in the test above, so a colour left
    // unchanged would fail.
    EXPECT_EQ(colourAt(image, QPoint(157, 100)), colourName(rgb(toy::teal)));
    EXPECT_EQ(colourAt(image, QPoint(135, 40)), colourName(rgb(toy::adviceGreen)));
}

TEST_F(WindowBuildTest, HiddenControlsExistButNeverShow) {
    QWidget* hidden = app.widget(toy::lblHidden);
    QCoreApplication::processEvents();

    EXPECT_TRUE(app.window()->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(app.text(toy::lblHidden), "Hidden");
}

TEST_F(WindowBuildTest, LoadRunsBeforeTheWindowShows) {
    // Starts true, so the test also fails if load never runs.
    bool visibleAtLoad = true;
    form.on(forms::Handler::load(), [&] { visibleAtLoad = app.window()->isVisible(); });

    // SetUp has already shown the form once; this second start must have the window out of sight
    // again while load runs.
    app.start(form);

    EXPECT_FALSE(visibleAtLoad);
    EXPECT_TRUE(app.window()->isVisible());
}

TEST_F(WindowBuildTest, FocusStartsAtTheLowestTabIndexAndTabFollowsTheIndexes) {
    // Without an active window focusWidget returns null, and there would be nothing to send the
    // Tab to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    // The first control stands again at the end, so the third Tab proves that the focus wraps
    // round.
    const std::vector<ControlId> order = {toy::cmdGo, toy::txtUnits, toy::cmdOther, toy::cmdGo};

    EXPECT_EQ(QApplication::focusWidget(), app.widget(order.front()));
    for (std::size_t step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), app.widget(order[step])) << "after Tab " << step;
    }
}

TEST_F(WindowBuildTest, AnInputProblemTurnsTheTextRedWithTheReasonAsTooltip) {
    QWidget* units = app.widget(toy::txtUnits);
    // Read before the problem is set, so the last check compares with the colour the box really
    // had.
    const QColor normal = units->palette().color(QPalette::Text);

    app.setInputProblem(toy::txtUnits, "not a whole number");
    EXPECT_EQ(units->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(units->toolTip(), QStringLiteral("not a whole number"));

    // An empty reason clears the problem: both the colour and the tooltip must go back.
    app.setInputProblem(toy::txtUnits, "");
    EXPECT_EQ(units->palette().color(QPalette::Text), normal);
    EXPECT_TRUE(units->toolTip().isEmpty());
}

}  // namespace
