#include "forms/qt/window_icon.h"

#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>

namespace forms::qt {

namespace {

// The sizes built into the program as well (forms/qt/CMakeLists.txt).
constexpr std::array sizes{16, 32, 48, 64, 128};

}  // namespace

QIcon windowIcon() {
    QIcon icon;
    const QIcon themed = QIcon::fromTheme(QStringLiteral("korvo"));
    if (!themed.isNull()) {
        for (const int size : sizes) {
            icon.addPixmap(themed.pixmap(QSize(size, size), 1.0));
        }
    }
    if (icon.isNull()) {
        // Read as PNG by name: QIcon::addFile would probe the file's format with every image
        // plugin installed, loading each of them.
        for (const int size : sizes) {
            icon.addPixmap(QPixmap(QStringLiteral(":/korvo/%1x%1/korvo.png").arg(size), "PNG"));
        }
    }
    return icon;
}

}  // namespace forms::qt
