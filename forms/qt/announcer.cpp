#include "forms/qt/announcer.h"

#include <QAccessible>
#include <algorithm>
#include <chrono>

namespace forms::qt {

Announcer::Announcer(QWidget* window) : QWidget(window) {
    // Shown, so that a screen reader finds it showing, but of no size: nothing to see or click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    settle_.setSingleShot(true);
    settle_.setInterval(std::chrono::milliseconds(100));
    connect(&settle_, &QTimer::timeout, this, &Announcer::flush);
}

void Announcer::post(int topic, const QString& text) {
    const auto same = std::find_if(pending_.begin(), pending_.end(),
                                   [topic](const Pending& p) { return p.topic == topic; });
    if (same != pending_.end()) {
        same->text = text;
    } else {
        pending_.push_back({topic, text});
    }
    if (!settle_.isActive()) {
        settle_.start();
    }
}

void Announcer::cancel(int topic) {
    std::erase_if(pending_, [topic](const Pending& p) { return p.topic == topic; });
}

bool Announcer::isPending(int topic) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [topic](const Pending& p) { return p.topic == topic; });
}

void Announcer::flush() {
    settle_.stop();
    if (pending_.empty()) {
        return;
    }
    QStringList texts;
    for (const Pending& p : pending_) {
        texts.append(p.text);
    }
    pending_.clear();
    said_ = texts.join(QStringLiteral(". "));
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit said(said_);
}

}  // namespace forms::qt
