#pragma once

#include <QPushButton>
#include <functional>
#include <optional>

namespace forms::qt {

// A push button that reports every press of its access key at once, whose back colour is
// painted flat under every style, and that drops a press of the mouse which merges (asked of
// pressMerges as the press arrives), together with its release.
class CommandButton final : public QPushButton {
public:
    CommandButton(QWidget* parent, std::function<void()> accessKeyPressed,
                  std::function<bool()> pressMerges);

    void setColours(std::optional<QColor> back, std::optional<QColor> fore);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> accessKeyPressed_;
    std::function<bool()> pressMerges_;
    bool pressDropped_ = false;
};

}  // namespace forms::qt
