// The floor a Qt Widgets program stands on: one bare QWidget with the game window's caption and
// client size, shown, and the event loop. Nothing else is built, drawn or loaded.

#include <QApplication>
#include <QString>
#include <QWidget>

#include "window/layout.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    const forms::Layout& layout = korvo::layout;
    window.setWindowTitle(
        QString::fromUtf8(layout.caption.data(), static_cast<qsizetype>(layout.caption.size())));
    window.setFixedSize(layout.clientWidth / forms::twipsPerPixel,
                        layout.clientHeight / forms::twipsPerPixel);
    window.show();
    return QApplication::exec();
}
