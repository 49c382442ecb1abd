#pragma once

#include <QString>
#include <QWidget>
#include <string_view>

#include "forms/announcements.h"

namespace forms::qt {

// The desktop's voice: it says what the loop's announcements (forms/announcements.h) hand it.
// Qt 6.4 has no announcement event, and its AT-SPI bridge sends a changed name or description as
// an object path, which screen readers cannot speak. A notification that shows is spoken with its
// name, so the announcer is an empty notification on the window: it takes the text as its name
// and tells the bridge it has shown.
class Announcer final : public QWidget, public Voice {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    void say(std::string_view text) override;

    // The text said last, the name a screen reader reads.
    const QString& lastSaid() const { return said_; }

signals:
    // As the text goes to the screen reader.
    void said(const QString& text);

private:
    QString said_;
};

}  // namespace forms::qt
