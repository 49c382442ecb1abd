#include "forms/qt/text_box.h"

namespace forms::qt {

namespace {
constexpr int mostEditsKept = 100;
}  // namespace

TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (++editsKept_ >= mostEditsKept) {
            forgetUndo();
        }
    });
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    forgetUndo();
}

// Setting the text empties the history; the player's text and cursor stay as they were.
void TextBox::forgetUndo() {
    editsKept_ = 0;
    if (!isUndoAvailable() && !isRedoAvailable()) {
        return;
    }
    const int cursor = cursorPosition();
    setText(text());
    setCursorPosition(cursor);
}

}  // namespace forms::qt
