/*
 * Answers assistive technology's questions about a form window and its direct children. Qt asks
 * formInterface for an object's interface; it picks an adapter by the widget's type, or returns
 * null so that Qt goes on to its other factories. The adapters keep no copies: text, state and
 * geometry are read from the widget at the moment of the question. Descriptions, label relations
 * and composed names come from the parent window's AccessibleTexts, looked up anew through
 * textsOf. Edits and presses go the other way, into the widget's own public calls.
 */
#include "forms/qt/accessible_interfaces.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/qt/accessible_texts.h"
#include "forms/qt/announcer.h"
#include "forms/qt/command_button.h"
#include "forms/qt/form_window.h"
#include "forms/qt/shape_widget.h"

namespace forms::qt {

namespace {

// Null unless the control sits directly on a FormWindow, so callers must test the result. The
// control itself must not be null.
const AccessibleTexts* textsOf(const QWidget* control) {
    const auto* window = qobject_cast<const FormWindow*>(control->parentWidget());
    return window ? window->accessibleTexts() : nullptr;
}

QString describedBy(const QWidget* control) {
    const AccessibleTexts* texts = textsOf(control);
    return texts ? texts->description(control) : QString();
}

// Empty means that no name is composed for this control, and the caller has to fall back on
// another.
QString namedBy(const QWidget* control) {
    const AccessibleTexts* texts = textsOf(control);
    return texts ? texts->name(control) : QString();
}

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Qt's own relations of the control, and the layout's: the control that labels it, and those it
// labels.
Relations relatedTo(const QAccessibleWidget& accessible, const QWidget* control,
                    QAccessible::Relation match) {
    // The qualified call bypasses the override. A virtual call would come back here through the
    // adapter's relations() and never end.
    Relations related = accessible.QAccessibleWidget::relations(match);
    const AccessibleTexts* texts = textsOf(control);
    if (!texts) {
        return related;
    }
    const auto add = [&related](QWidget* other, QAccessible::Relation relation) {
        // Qt can have no interface for a widget; leaving it out keeps null pointers from the list.
        if (QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(other)) {
            related.append({interface, relation});
        }
    };
    // match is a set of flags, so one query may ask for both directions and run both blocks.
    if (match & QAccessible::Label) {
        if (QWidget* label = texts->labelOf(control)) {
            add(label, QAccessible::Label);
        }
    }
    if (match & QAccessible::Labelled) {
        for (QWidget* labelled : texts->labelledBy(control)) {
            add(labelled, QAccessible::Labelled);
        }
    }
    return related;
}

// The three child methods share shownChildren(), so count, index and child agree with each other.
// The list is built anew for each call: an index holds only until a control is shown, hidden,
// added or removed.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> shown = shownChildren();
        // The sign is tested before the cast, since a negative index would become a huge unsigned
        // one. Out of range gives null.
        return index >= 0 && index < static_cast<int>(shown.size())
                   ? QAccessible::queryAccessibleInterface(shown[static_cast<std::size_t>(index)])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> shown = shownChildren();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Compares the widgets behind the interfaces, not the interface pointers. A null or
            // foreign child matches nothing and gives -1.
            if (child && child->object() == shown[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    std::vector<QWidget*> shownChildren() const {
        std::vector<QWidget*> shown;
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() is true only for a control hidden itself, so the children still count
            // while the window is not yet shown; isVisible() would drop them then. A dialog
            // parented to the window is a window of its own and stays out.
            if (!child->isHidden() && !child->isWindow()) {
                shown.push_back(child);
            }
        }
        return shown;
    }
};

// The run of text attributes around offset, for a text whose characters share them all: the
// whole text. -2 asks for the run at the caret and -1, as the end of the text, for the last
// character's; an offset outside the text has none.
void wholeRun(int offset, int caret, int count, int* startOffset, int* endOffset) {
    // The caret is put in first, so that the range check below covers it like an offset given
    // outright.
    if (offset == -2) {
        offset = caret;
    }
    if (offset == -1) {
        offset = count;
    }
    // The end itself counts as inside. For "10", count is 2: offsets 0, 1 and 2 give the run (0,
    // 2), and 3 gives (-1, -1). An empty text gives (0, 0) for offset 0.
    const bool inText = offset >= 0 && offset <= count;
    *startOffset = inText ? 0 : -1;
    *endOffset = inText ? count : -1;
}

class LabelAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    Relations relations(QAccessible::Relation match) const override {
        return relatedTo(*this, widget(), match);
    }

    QString text(QAccessible::Text which) const override {
        switch (which) {
            case QAccessible::Name: {
                const QString name = namedBy(label());
                // Only a label with a name in the accessible table gets a composed one; any other
                // is named by its text.
                return name.isEmpty() ? label()->text() : name;
            }
            case QAccessible::Description:
                return describedBy(label());
            default:
                return QAccessibleWidget::text(which);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // The cast to the base must come before the turn to void*: the text interface is a second base
    // with an address of its own, and the caller casts the pointer straight back to that type.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    // A label's text can be read but not selected, and has no caret.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    // The selection and caret methods are pure virtual in Qt's text interface, so they need bodies
    // even where a label has nothing to do.
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

    QString text(int startOffset, int endOffset) const override {
        // The interface gives an end offset, mid() a length. An end past the text is cut off: for
        // "10", (1, 9) gives "0".
        return label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(label()->text().size()); }

    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        wholeRun(offset, cursorPosition(), characterCount(), startOffset, endOffset);
        return QString();
    }

    // In screen coordinates, as the label lays its text out: wrapped to its width, aligned as
    // it aligns.
    QRect characterRect(int offset) const override {
        const QString shown = label()->text();
        // The offset at the end is a caret position with no character, so it has no rectangle
        // either.
        if (offset < 0 || offset >= shown.size()) {
            return QRect();
        }
        const QRect area = label()->contentsRect();
        QTextLayout layout(shown, label()->font());
        // A left-aligned text of a right-to-left window starts at the right, as Qt draws it.
        QTextOption option(
            QStyle::visualAlignment(label()->layoutDirection(), label()->alignment()) &
            Qt::AlignHorizontal_Mask);
        // Without the label's direction the layout would judge by the text alone, and digits or
        // punctuation could land on the other side.
        option.setTextDirection(label()->layoutDirection());
        option.setWrapMode(label()->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        // Lines are made, sized and stacked between beginLayout() and endLayout(). The width must
        // be set before the next line is made, since it decides where this one breaks and the next
        // one starts.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        // The lines are stacked from 0, so centring is added here. Two lines of 15 in an area 50
        // high make height 30, and the text starts (50 - 30) / 2 = 10 below the area's top.
        const qreal top = label()->alignment() & Qt::AlignVCenter
                              ? area.top() + (area.height() - height) / 2
                              : area.top();
        // A wrapped text has several lines; x and y below are those of the line that holds this
        // character.
        const QTextLine line = layout.lineForTextPosition(offset);
        // Right to left, the character's leading edge is its right one.
        const qreal leading = line.cursorToX(offset);
        const qreal trailing = line.cursorToX(offset + 1);
        // Taking the smaller edge and the absolute distance serves both directions: a leading edge
        // at 40 and a trailing one at 33 give left 33 and width 7.
        const qreal left = std::min(leading, trailing);
        const QRect local(qRound(area.left() + left), qRound(top + line.y()),
                          qRound(std::abs(trailing - leading)), qRound(line.height()));
        // Only the corner is mapped to the screen; the size stays as it is.
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }

    // Tries the characters in order and returns the first hit, or -1 between or outside them and
    // for an empty text. Each try lays the whole text out again, so the cost climbs quickly with
    // long texts.
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }

private:
    // The constructor takes only a QLabel, so the cast down holds.
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// Qt 6.4's own interface for a line edit gives every character a run of text attributes of no
// length, (0, 0) and (1, 1) for "10", which Orca joins into a line of one character: it read a
// box holding 10 as "1". This one gives the box's text one run, and otherwise does what Qt's does
// through the line edit's public API; an edit from assistive technology is made as the player's
// typing is, so the form hears of it.
class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(QLineEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    Relations relations(QAccessible::Relation match) const override {
        return relatedTo(*this, widget(), match);
    }

    QString text(QAccessible::Text which) const override {
        // Only the value is answered here. The name goes to Qt's widget interface, which finds the
        // accessible name that AccessibleTexts set on the box.
        return which == QAccessible::Value ? box()->text() : QAccessibleWidget::text(which);
    }

    void setText(QAccessible::Text which, const QString& text) override {
        if (which == QAccessible::Value) {
            // Setting the value replaces the range from 0 to the end, and so takes the same path
            // as an edit of a few characters.
            replaceText(0, characterCount(), text);
        } else {
            QAccessibleWidget::setText(which, text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Both flags come from one property and are opposites; they are read at each query, so a
        // box that is locked later reports it.
        s.readOnly = box()->isReadOnly();
        s.editable = !box()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // Each interface is a separate base with its own address, so each needs its own cast before
    // the pointer becomes void*.
    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        // A line edit holds one selection at most, so only index 0 can name one; anything else
        // gives the empty range (0, 0). With the 0 of "10" selected the result is (1, 2).
        const bool selected = selectionIndex == 0 && box()->hasSelectedText();
        *startOffset = selected ? box()->selectionStart() : 0;
        *endOffset = selected ? box()->selectionEnd() : 0;
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        // The line edit wants a start and a length: offsets 2 to 5 become start 2, length 3. Since
        // it holds one selection, the new one takes the place of the old.
        box()->setSelection(startOffset, endOffset - startOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            box()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            addSelection(startOffset, endOffset);
        }
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    // A line edit scrolls to keep its caret in view, so the caret is moved to the start of the
    // wanted part; the end is not used.
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }

    QString text(int startOffset, int endOffset) const override {
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }

    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        wholeRun(offset, cursorPosition(), characterCount(), startOffset, endOffset);
        return QString();
    }

    // In screen coordinates, from where the box draws its caret: the box scrolls a text too
    // long for it, and only the caret tells where the text stands now.
    QRect characterRect(int offset) const override {
        const QString shown = box()->text();
        if (offset < 0 || offset >= shown.size()) {
            return QRect();
        }
        // A line edit shows one line, so one is enough. It serves only to measure distances along
        // the text, not to say where the text stands.
        QTextLayout layout(shown, box()->font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QRectF caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        // Where the text's start would lie in the box, left of it when scrolled. A caret drawn at
        // 50 that stands 120 into the text gives origin -70; a character 112 into the text is then
        // at 42.
        const qreal origin = caret.center().x() - line.cursorToX(box()->cursorPosition());
        const qreal left = origin + line.cursorToX(offset);
        const qreal right = origin + line.cursorToX(offset + 1);
        // Top and height are the caret's, since the layout above knows nothing of the box's
        // vertical placing.
        const QRect local(qRound(left), qRound(caret.top()), qRound(right - left),
                          qRound(caret.height()));
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }

    // The first character whose rectangle holds the point, or -1. Each try measures the text again
    // through characterRect().
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }

    // As if the player selected the characters and typed over them.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    // An insertion replaces an empty range: a selection of length 0 only puts the caret at the
    // offset.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        // The selection must come first, because insert() replaces what is selected and otherwise
        // writes at the caret. An empty text just deletes it. setText() would not do here: Qt does
        // not report it as an edit by the user.
        box()->setSelection(startOffset, endOffset - startOffset);
        box()->insert(text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

// Builds on Qt's plain widget interface, which knows nothing of buttons: the press action, its
// key, the pressed state and a name without the '&' are added here.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    Relations relations(QAccessible::Relation match) const override {
        return relatedTo(*this, widget(), match);
    }

    QString text(QAccessible::Text which) const override {
        switch (which) {
            case QAccessible::Name:
                // A name set on the button wins over its caption. Without one, "&Pay" is named
                // "Pay".
                return button()->accessibleName().isEmpty() ? withoutAccessKey(button()->text())
                                                            : button()->accessibleName();
            case QAccessible::Description:
                return describedBy(button());
            case QAccessible::Accelerator:
                // Taken from the raw caption, since the '&' is what marks the key: "&Pay" gives
                // Alt+P. A caption without a mark gives an empty text, which
                // keyBindingsForAction() tests for.
                return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
            default:
                return QAccessibleWidget::text(which);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override {
        // The press comes first and Qt's own actions follow. doAction() and keyBindingsForAction()
        // compare with the same pressAction(), so the three must change together.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Takes the same route as a click with the mouse, signals included; Qt ignores it on a
            // disabled button.
            button()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        const QString accelerator = text(QAccessible::Accelerator);
        return action == pressAction() && !accelerator.isEmpty()
                   ? QStringList(accelerator)
                   : QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Adds only the description and the label relations; the name and the rest stay with Qt's widget
// interface.
class ShapeAccessible final : public QAccessibleWidget {
public:
    explicit ShapeAccessible(QWidget* shape) : QAccessibleWidget(shape, QAccessible::Client) {}

    Relations relations(QAccessible::Relation match) const override {
        return relatedTo(*this, widget(), match);
    }

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Description ? describedBy(widget())
                                                 : QAccessibleWidget::text(which);
    }
};

// The name is read when it is asked for, so Announcer::say() must store the new text before it
// sends its show event; the other way round, the previous text would be read.
class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? static_cast<Announcer*>(widget())->lastSaid()
                                          : QAccessibleWidget::text(which);
    }
};

// Only the form window's own widgets: every other widget keeps Qt's interface.
QAccessibleInterface* formInterface(const QString&, QObject* object) {
    // The window is tested first, as it is a widget too and would fail the parent test below. The
    // key Qt passes is ignored, and the object's type decides. Qt takes over the interface
    // returned and deletes it.
    if (auto* window = qobject_cast<FormWindow*>(object)) {
        return new WindowAccessible(window);
    }
    auto* widget = qobject_cast<QWidget*>(object);
    // Turns away objects that are no widgets, widgets without a parent, and those nested deeper
    // than the window's direct children.
    if (!widget || !qobject_cast<FormWindow*>(widget->parentWidget())) {
        return nullptr;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return new LabelAccessible(label);
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        return new TextBoxAccessible(box);
    }
    // dynamic_cast goes by the C++ type, so it needs no Q_OBJECT in the class, which qobject_cast
    // would.
    if (auto* button = dynamic_cast<CommandButton*>(widget)) {
        return new ButtonAccessible(button);
    }
    if (auto* shape = dynamic_cast<ShapeWidget*>(widget)) {
        return new ShapeAccessible(shape);
    }
    if (auto* announcer = dynamic_cast<Announcer*>(widget)) {
        return new AnnouncerAccessible(announcer);
    }
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
    // A local static is initialised once, so later calls install nothing. The cast below only
    // marks the variable as used.
    static const bool installed = [] {
        QAccessible::installFactory(formInterface);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace forms::qt
