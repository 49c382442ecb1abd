#pragma once

#include <QPushButton>
#include <functional>
#include <optional>

namespace forms::qt {

// A push button that reports every press of its access key at once, and whose back colour is
// painted flat under every style.
class CommandButton final : public QPushButton {
public:
    CommandButton(QWidget* parent, std::function<void()> accessKeyPressed);

    void setColours(std::optional<QColor> back, std::optional<QColor> fore);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> accessKeyPressed_;
};

}  // namespace forms::qt
