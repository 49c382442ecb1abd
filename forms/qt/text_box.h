#pragma once

#include <QLineEdit>

namespace forms::qt {

// A line edit whose undo history stays small however long the player types or pastes: it is
// emptied when the box loses the focus and after every hundredth edit, so undo reaches back over
// at most the last hundred edits made since the box took the focus.
class TextBox final : public QLineEdit {
public:
    TextBox(const QString& text, QWidget* parent);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void forgetUndo();

    int editsKept_ = 0;
};

}  // namespace forms::qt
