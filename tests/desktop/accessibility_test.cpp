/*
 * Checks what the desktop window tells assistive technology, both when asked and unasked. The
 * fixture starts an English game and collects what the announcer says; the tests then drive the
 * game by clicks, by keys, by direct calls of its timer handlers, or by writing a spread into its
 * carrier label. Answers on demand are read through Qt's accessible interfaces: names, roles,
 * descriptions, relations and text geometry. Unasked speech is read through spokenAfter, which
 * empties the queue before the steps and flushes it after them, so a test sees just what its own
 * steps caused.
 */
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/qt/announcer.h"
#include "tests/desktop/desktop_test.h"

namespace {

using forms::ControlId;
using namespace korvo::control;

// The marker text makes a control without an interface fail its comparison with a readable
// message, where a null pointer would crash the test.
QString accessibleText(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(which) : QStringLiteral("<no accessible interface>");
}

// The run of text attributes that offset lies in, as a screen reader asks for it.
std::pair<int, int> attributeRun(const QAccessibleTextInterface& text, int offset) {
    // -3 is neither a place in a text nor the -1 expected past its end, so an implementation that
    // leaves the outputs untouched can't pass by accident.
    int start = -3;
    int end = -3;
    text.attributes(offset, &start, &end);
    return {start, end};
}

class AccessibilityTest : public DesktopTest {
protected:
    void SetUp() override {
        startWith(korvo::IcuLocale("en_US"));
        // startWith has to come first, so that the window and announcer reached here belong to
        // this test's game. The window is the context object, which makes Qt drop the connection
        // when that window is destroyed.
        QObject::connect(&app.window()->accessibleTexts()->announcer(), &forms::qt::Announcer::said,
                         app.window(), [this](const QString& text) { spoken_.push_back(text); });
    }

    // What the screen reader is told unasked of what the steps and the event loop after them
    // do, without the tenth of a second that the announcer waits for more.
    std::vector<std::string> spokenAfter(const std::function<void()>& steps) {
        // Whatever earlier steps left waiting is delivered and then thrown away. Without this
        // round a test would be credited with announcements it did not cause.
        QCoreApplication::processEvents();
        app.sayAnnouncementsNow();
        spoken_.clear();
        steps();
        // The event loop runs before the flush, because an announcement may be made by an event
        // that the steps only posted.
        QCoreApplication::processEvents();
        app.sayAnnouncementsNow();
        std::vector<std::string> spoken;
        for (const QString& text : spoken_) {
            spoken.push_back(text.toStdString());
        }
        return spoken;
    }

    QString name(ControlId control) const {
        return accessibleText(widget(control), QAccessible::Name);
    }
    QString description(ControlId control) const {
        return accessibleText(widget(control), QAccessible::Description);
    }

private:
    std::vector<QString> spoken_;
};

// One row of expectations. The first field only labels a failure; an empty description or
// accelerator means that the control must offer none.
struct ControlCase {
    const char* what;
    ControlId control;
    QAccessible::Role role;
    const char* name;
    const char* description;
    const char* accelerator;
};

// Nothing has been started here, so the price and cash displays are blank and go by their caption
// alone, while the time display already shows its 60 seconds. Only Buy and Sell are expected to
// report an access key.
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
        // An assertion, not an expectation, since the lines below dereference the pointer.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(c.description));
        EXPECT_EQ(accessible->text(QAccessible::Accelerator), QString::fromUtf8(c.accelerator));
        EXPECT_FALSE(accessible->state().invisible);
    }
}

// Walks the window as a screen reader does, so a control added later without a name shows up.
TEST_F(AccessibilityTest, TheFrameKorvoHoldsTheShownControlsAndTheAnnouncerOnly) {
    // The window is walked in the middle of a game, after Start and one ask tick.
    click(Command3);
    game().tmrAsk_Timer();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(app.window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Korvo"));

    // The expected set comes from the layout table, so a new visible row must turn up among the
    // children without an edit here. A row's name is taken by pointer and length, which does not
    // rely on a closing null.
    QSet<QString> shownNames;
    for (const forms::ControlRow& row : korvo::layout.controls) {
        if (row.visible) {
            shownNames.insert(QString::fromUtf8(row.name.data(), row.name.size()));
        }
    }
    QSet<QString> children;
    int notifications = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        ASSERT_NE(child, nullptr);
        // Readers walk up and sideways as well as down, so the child must agree with its parent
        // about its index and about who the parent is.
        EXPECT_EQ(window->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), window);
        // The announcer has no row in the layout. It is known by its role and counted apart, so
        // that it can't upset the comparison of names.
        if (child->role() == QAccessible::Notification) {
            ++notifications;
            continue;
        }
        const QString objectName = child->object()->objectName();
        children.insert(objectName);
        EXPECT_FALSE(child->state().invisible) << objectName.toStdString();
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
            << objectName.toStdString() << " has no accessible name";
    }
    EXPECT_EQ(children, shownNames) << "every control the player sees, and none of the hidden ones";
    EXPECT_EQ(notifications, 1);
}

// Review reads a label through its text: the value, not only the caption that names it.
TEST_F(AccessibilityTest, EveryShownLabelOffersItsTextWhereItDrawsIt) {
    // Start, two ask ticks, a written spread and a Buy put text into the displays checked below;
    // an empty label would stop the test at its assertion.
    click(Command3);
    game().tmrAsk_Timer();
    app.setText(Label7, "3.5");
    game().cmdBuy_Click();
    game().tmrAsk_Timer();
    for (const ControlId label :
         {lblAskPrice, lblBidPrice, Label8, lblCash, lblTimeLeft, Label1, Label5}) {
        SCOPED_TRACE(widget(label)->objectName().toStdString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget(label));
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_FALSE(shown(label).isEmpty());
        EXPECT_EQ(text->text(0, text->characterCount()), shown(label));
        // The loop includes the offset equal to the length, which is the place after the last
        // character. With a text of 5 characters, offsets 0 to 5 must all report the run from 0 to
        // 5.
        for (int offset = 0; offset <= text->characterCount(); ++offset) {
            EXPECT_EQ(attributeRun(*text, offset), std::make_pair(0, text->characterCount()))
                << "character " << offset << ": one run over the whole text";
        }

        // characterRect answers in screen coordinates, so the widget's own rectangle is mapped to
        // the screen before the two are compared.
        const QRect onScreen(widget(label)->mapToGlobal(QPoint(0, 0)), widget(label)->size());
        int lastRight = -1;
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            const QRect box = text->characterRect(offset);
            // A space is skipped before lastRight is updated, so the next letter is compared with
            // the last one that was checked.
            if (shown(label)[offset] == QLatin1Char(' ')) {
                continue;
            }
            EXPECT_FALSE(box.isEmpty()) << "character " << offset;
            EXPECT_TRUE(onScreen.contains(box)) << "character " << offset;
            if (label != Label5) {  // the intro wraps onto a second line
                EXPECT_GE(box.left(), lastRight) << "character " << offset;
            }
            lastRight = box.right();
            // The round trip ties the two queries together: the middle of a character's box must
            // lead back to that character's offset.
            EXPECT_EQ(text->offsetAtPoint(box.center()), offset);
        }
    }
    EXPECT_TRUE(shown(Label8).startsWith(QStringLiteral("Bid Ask Spread  =  ")));
}

// A reader that presents one control says its name and role: the value must be in the name.
TEST_F(AccessibilityTest, APriceOrCashDisplayIsNamedByItsCaptionAndTheValueItShows) {
    // A beat, a Buy and a second beat give all three displays a value before their names are read.
    click(Command3);
    game().tmrAsk_Timer();
    game().cmdBuy_Click();
    game().tmrAsk_Timer();
    const std::vector<std::pair<ControlId, QString>> displays = {
        {lblAskPrice, QStringLiteral("Asking Price")},
        {lblBidPrice, QStringLiteral("Bidding Price")},
        {lblCash, QStringLiteral("Cash Value Earned")},
    };
    for (const auto& [display, caption] : displays) {
        SCOPED_TRACE(caption.toStdString());
        // The minus sign stands before the currency sign, so a negative amount begins with "-$".
        EXPECT_TRUE(shown(display).startsWith(QLatin1Char('$')) ||
                    shown(display).startsWith(QStringLiteral("-$")))
            << shown(display).toStdString();
        // If the ask display showed $12.50, its name would have to be "Asking Price $12.50". The
        // description stays empty, so that the value is not read twice.
        EXPECT_EQ(name(display), caption + QLatin1Char(' ') + shown(display));
        EXPECT_EQ(description(display), QString());
    }

    // With its value gone, a display falls back to the bare caption, with no space left at the
    // end.
    click(Command2);
    EXPECT_EQ(name(lblAskPrice), QStringLiteral("Asking Price")) << "Stop blanks the prices";
    EXPECT_EQ(name(lblBidPrice), QStringLiteral("Bidding Price"));
}

// What labels a control is the layout's accessible table, given as Qt's relations both ways: a
// display is labelled by its caption, a frame by the button it serves; a unit box has a name of
// its own and no label.
TEST_F(AccessibilityTest, EachControlIsRelatedToWhatLabelsItAndEachLabelToWhatItLabels) {
    // Collects the object names at the far end of one kind of relation. Label asks what labels the
    // given control and Labelled asks what the control labels, so each pair is checked from both
    // sides by swapping the two.
    const auto related = [this](ControlId control, QAccessible::Relation relation) {
        std::vector<std::string> names;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget(control));
        for (const auto& [other, kind] : accessible->relations(relation)) {
            EXPECT_EQ(kind, relation);
            names.push_back(other->object()->objectName().toStdString());
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(related(lblAskPrice, QAccessible::Label), Names{"Label1"});
    EXPECT_EQ(related(Label1, QAccessible::Labelled), Names{"lblAskPrice"});
    EXPECT_EQ(related(lblBidPrice, QAccessible::Label), Names{"Label2"});
    EXPECT_EQ(related(lblCash, QAccessible::Label), Names{"Label10"});
    EXPECT_EQ(related(Label10, QAccessible::Labelled), Names{"lblCash"});
    EXPECT_EQ(related(Shape1, QAccessible::Label), Names{"cmdBuy"});
    EXPECT_EQ(related(cmdSell, QAccessible::Labelled), Names{"Shape2"});
    EXPECT_EQ(related(txtAsk, QAccessible::Label), Names{});
    EXPECT_EQ(related(Label5, QAccessible::Labelled), Names{}) << "the introduction labels nothing";
}

TEST_F(AccessibilityTest, TheAdviceOfTheFramesIsReadAsTheirButtonsDescription) {
    struct Step {
        const char* what;
        const char* spread;  // written to the spread carrier, as the bid tick writes it
        const char* buy;
        const char* sell;
    };
    // The steps share one game and depend on their order. A spread of 1 is neither above nor below
    // the limit, so the third step must still show the Sell advice left by -12.25; the fourth then
    // shows that 1.01 is enough to turn it.
    const std::vector<Step> steps = {
        {"a spread above 1 advises Buy", "3.5", "advised", ""},
        {"a spread below 1 advises Sell", "-12.25", "", "advised"},
        {"a spread of exactly 1 leaves the advice as it was", "1", "", "advised"},
        {"a spread of 1.01 advises Buy again", "1.01", "advised", ""},
    };
    click(Command3);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Writing the carrier label raises its change event, through which the form works out the
        // advice. No quote is needed for that.
        app.setText(Label7, step.spread);
        // Button and frame must agree: the reader gets the advice from the button that has the
        // focus, or from the frame around it.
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
    // Ctrl+A selects the starting "10", so the keys that follow replace it instead of adding to
    // it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("ten"));
    EXPECT_EQ(accessibleText(box, QAccessible::Value), QStringLiteral("ten"));
    EXPECT_EQ(description(txtAsk), QStringLiteral("Enter a number of units"));

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("12"));
    // The complaint has to go as soon as the box holds a number again, and the box's own name must
    // come through unchanged.
    EXPECT_EQ(description(txtAsk), QString());
    EXPECT_EQ(name(txtAsk), QStringLiteral("Units to buy"));
}

// A screen reader reads a line of a box's text by its runs of attributes, and its characters and
// words by their places on the screen.
TEST_F(AccessibilityTest, AUnitBoxOffersItsTextAsOneRunWhereItDrawsIt) {
    QWidget* box = widget(txtAsk);
    box->setFocus();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("10"));
    ASSERT_EQ(text->characterCount(), 2);
    // Offset 2 is the place after the last character of "10". It and -1 must both give the whole
    // run, while 3 lies outside the text and gives -1 for both ends.
    for (const int offset : {0, 1, 2, -1}) {
        EXPECT_EQ(attributeRun(*text, offset), std::make_pair(0, 2)) << "offset " << offset;
    }
    EXPECT_EQ(attributeRun(*text, 3), std::make_pair(-1, -1)) << "past the end";
    // "10" is one word on one line, so both boundaries must give the same text and the same range.
    // The end is exclusive: 0 to 2 covers two characters.
    for (const auto boundary : {QAccessible::WordBoundary, QAccessible::LineBoundary}) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(1, boundary, &start, &end), QStringLiteral("10"));
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 2));
    }

    // The first argument is the index of the selection, here the first, and the other two are its
    // start and its exclusive end.
    text->setSelection(0, 0, 2);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 2));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // A text longer than the box scrolls; what shows around the caret is inside the box.
    const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QString longText = QStringLiteral("12345678901234567890123456789012");
    static_cast<QLineEdit*>(box)->setText(longText);
    for (const int caret : {0, static_cast<int>(longText.size())}) {
        SCOPED_TRACE(caret == 0 ? "the caret at the start" : "the caret at the end");
        text->setCursorPosition(caret);
        box->grab();  // a line edit scrolls its text as it paints
        // The caret stands between characters. At 0 the character beside it is number 0; at 32,
        // after the last of the 32 characters, it is number 31.
        const int besideCaret = caret == 0 ? 0 : caret - 1;
        const QRect character = text->characterRect(besideCaret);
        EXPECT_TRUE(onScreen.contains(character)) << "the character beside the caret shows";
        EXPECT_EQ(text->offsetAtPoint(character.center()), besideCaret);
        // The far end is character 31 when the caret is at the start and character 0 when it is at
        // the end.
        const int farEnd = caret == 0 ? caret + 31 : 0;
        EXPECT_FALSE(onScreen.intersects(text->characterRect(farEnd)))
            << "the far end of the text is scrolled out of the box";
        // Characters out of sight still need boxes in reading order, so the whole text is walked
        // and not just the part that shows.
        for (int offset = 1; offset < text->characterCount(); ++offset) {
            EXPECT_GE(text->characterRect(offset).left(), text->characterRect(offset - 1).right())
                << "character " << offset;
        }
    }
}

// Assistive technology edits the box as the player types: the form hears of every change.
TEST_F(AccessibilityTest, AUnitBoxEditedThroughItsInterfaceIsReadByTheForm) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget(txtBid));
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    // The box starts with "10", so replacing 0 to 2 leaves "x". Inserting "15" at 0 gives "15x",
    // and deleting 2 to 3 takes the x away again. After each result the description shows whether
    // the form read the new text.
    editable->replaceText(0, 2, QStringLiteral("x"));
    EXPECT_EQ(shown(txtBid), QStringLiteral("x"));
    EXPECT_EQ(description(txtBid), QStringLiteral("Enter a number of units"));
    editable->insertText(0, QStringLiteral("15"));
    editable->deleteText(2, 3);
    EXPECT_EQ(shown(txtBid), QStringLiteral("15"));
    EXPECT_EQ(description(txtBid), QString());
    // This path replaces the whole value in one call, and must reach the form just as the partial
    // edits do.
    accessible->setText(QAccessible::Value, QStringLiteral("7y"));
    EXPECT_EQ(shown(txtBid), QStringLiteral("7y"));
    EXPECT_EQ(description(txtBid), QStringLiteral("Enter a number of units"));
}

TEST_F(AccessibilityTest, AGameSaysItsStartEveryAdviceThatMovesEveryDealAndItsEnd) {
    using Spoken = std::vector<std::string>;
    // The opened window shows 60 seconds, but the first time said after Start is 59.
    EXPECT_EQ(spokenAfter([&] { click(Command3); }), Spoken{"Time Left: 59 sec"});
    EXPECT_EQ(spokenAfter([&] { game().tmrClock_Timer(); }), Spoken{})
        << "the clock is read on demand";

    const Spoken buyAdvised{"Buy advised"};
    const Spoken sellAdvised{"Sell advised"};
    struct Step {
        const char* spread;  // written to the spread carrier, as the bid tick writes it
        Spoken spoken;
    };
    // Only a turn of the advice is said. 7 and 1 leave Buy standing; -12.25 turns it to Sell; an
    // empty text says nothing; 0.5 is below 1 and keeps Sell; 1.01 turns it back to Buy.
    const std::vector<Step> steps = {
        {"3.5", buyAdvised},  {"7", {}}, {"1", {}}, {"-12.25", sellAdvised}, {"", {}}, {"0.5", {}},
        {"1.01", buyAdvised},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.spread);
        EXPECT_EQ(spokenAfter([&] { app.setText(Label7, step.spread); }), step.spoken);
    }

    // Kept for the next check, where a second click without a new quote must say exactly the same
    // sentence.
    const Spoken cash = spokenAfter([&] { click(cmdBuy); });
    ASSERT_FALSE(shown(lblCash).isEmpty());
    EXPECT_EQ(cash, Spoken{"Cash Value Earned " + shown(lblCash).toStdString()});
    EXPECT_EQ(spokenAfter([&] { click(cmdBuy); }), cash)
        << "a deal on a spent quote leaves the cash as it was, and says so";

    // The two sayings of one Stop arrive as a single announcement, joined by a full stop and a
    // space.
    EXPECT_EQ(spokenAfter([&] { click(Command2); }),
              Spoken{"Time Left: 0. Cash Value Earned " + shown(lblCash).toStdString()})
        << "the end says what the game earned";
    EXPECT_EQ(spokenAfter([&] { click(Command2); }), Spoken{}) << "nothing has stopped";
    // The last game ended with Buy advised, so this passes only if the new game forgets what the
    // old one said last. Both sayings fall within one flush and arrive as one text.
    EXPECT_EQ(spokenAfter([&] {
                  click(Command3);
                  app.setText(Label7, "2");
              }),
              (Spoken{"Time Left: 59 sec. Buy advised"}))
        << "a new game says its first advice again, together with what its start says";
}

TEST_F(AccessibilityTest, AnAdviceThatTurnsBackBeforeItIsSaidIsNotSaid) {
    click(Command3);
    // Buy has to be said first, since the checks below depend on what the player last heard.
    EXPECT_EQ(spokenAfter([&] { app.setText(Label7, "3"); }),
              std::vector<std::string>{"Buy advised"});
    // Both changes happen before the flush. The advice goes to Sell and back to Buy, which is what
    // was last said, so there is nothing to tell.
    EXPECT_EQ(spokenAfter([&] {
                  app.setText(Label7, "-3");
                  app.setText(Label7, "4");
              }),
              std::vector<std::string>{});
    // Three changes, but the last leaves Sell standing, so Sell is said once and the passing Buy
    // not at all.
    EXPECT_EQ(spokenAfter([&] {
                  app.setText(Label7, "-3");
                  app.setText(Label7, "4");
                  app.setText(Label7, "-5");
              }),
              std::vector<std::string>{"Sell advised"});
}

TEST_F(AccessibilityTest, AUnitBoxSaysOnceThatItStoppedHoldingANumber) {
    QWidget* box = widget(txtBid);
    box->setFocus();
    // Each call is its own round of speech, so keys typed in separate calls are judged separately.
    const auto typed = [&](const char* keys) {
        return spokenAfter([&] { QTest::keyClicks(box, QString::fromUtf8(keys)); });
    };
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(typed("1"), std::vector<std::string>{});
    // The box now holds "1x". The next two keys make it "1xyz", which is still no number and adds
    // no second complaint.
    EXPECT_EQ(typed("x"), std::vector<std::string>{"Enter a number of units"});
    EXPECT_EQ(typed("yz"), std::vector<std::string>{}) << "said once, not at every key";
    // Three backspaces take z, y and x away and leave "1". Becoming a number again is silent, but
    // it readies the complaint for the next fault: "1-" is said anew.
    EXPECT_EQ(spokenAfter([&] {
                  for (int i = 0; i < 3; ++i) {
                      QTest::keyClick(box, Qt::Key_Backspace);
                  }
              }),
              std::vector<std::string>{});
    EXPECT_EQ(typed("-"), std::vector<std::string>{"Enter a number of units"});
}

}  // namespace
