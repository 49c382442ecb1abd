#include "forms/qt/window_icon.h"

#include <QImageReader>
#include <QPixmap>
#include <QStandardPaths>
#include <QString>
#include <array>

namespace forms::qt {

namespace {

// The sizes built into the program as well (forms/qt/CMakeLists.txt).
constexpr std::array sizes{16, 32, 48, 64, 128};

// Read as PNG and nothing else: a reader left to detect the format asks every image plugin
// installed, loading each of them.
QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon windowIcon() {
    QIcon icon;
    for (const int size : sizes) {
        QString path =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("icons/hicolor/%1x%1/apps/korvo.png").arg(size));
        if (path.isEmpty()) {
            path = QStringLiteral(":/korvo/%1x%1/korvo.png").arg(size);
        }
        icon.addPixmap(readPng(path));
    }
    return icon;
}

}  // namespace forms::qt
