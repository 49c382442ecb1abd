#include "forms/qt/window_icon.h"

#include <QImageReader>
#include <QPixmap>
#include <QStandardPaths>
#include <QString>
#include <array>

namespace forms::qt {

namespace {

// The sizes the program builds in as well (the top-level CMakeLists.txt).
constexpr std::array sizes{16, 32, 48, 64, 128};

// Read as PNG and nothing else: a reader left to detect the format asks every image plugin
// installed, loading each of them.
QPixmap readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon windowIcon(const QString& iconName) {
    QIcon icon;
    for (const int size : sizes) {
        const QString sizeDir = QStringLiteral("%1x%1").arg(size);
        QString path = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation,
            QStringLiteral("icons/hicolor/%1/apps/%2.png").arg(sizeDir, iconName));
        if (path.isEmpty()) {
            path = QStringLiteral(":/icons/%1/%2.png").arg(sizeDir, iconName);
        }
        icon.addPixmap(readPng(path));
    }
    return icon;
}

}  // namespace forms::qt
