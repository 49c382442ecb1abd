#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace forms::qt {

// What a window says to a screen reader unasked. Qt 6.4 has no announcement event, and its
// AT-SPI bridge sends a changed name or description as an object path, which screen readers
// cannot speak. A notification that shows is spoken with its name, so the announcer is an empty
// notification on the window: it takes the text as its name and tells the bridge it has shown.
//
// Texts posted within a moment of each other are said together, a tenth of a second after the
// first: the screen reader would cut each off with the next, and one beat of the game can move
// the advice twice within a few milliseconds. A later text on the same topic replaces the
// earlier one not yet said.
class Announcer final : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    void post(int topic, const QString& text);
    void cancel(int topic);
    bool isPending(int topic) const;
    // Says what is pending now.
    void flush();

    // The text said last, the name a screen reader reads.
    const QString& lastSaid() const { return said_; }

signals:
    // As the text goes to the screen reader.
    void said(const QString& text);

private:
    struct Pending {
        int topic;
        QString text;
    };

    std::vector<Pending> pending_;
    QTimer settle_;
    QString said_;
};

}  // namespace forms::qt
