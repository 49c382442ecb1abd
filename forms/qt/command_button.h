#pragma once

#include <QPushButton>
#include <optional>

namespace forms::qt {

// A push button whose access key clicks it at once, once for every press, and whose back
// colour is painted flat under every style.
class CommandButton final : public QPushButton {
public:
    explicit CommandButton(QWidget* parent);

    void setColours(std::optional<QColor> back, std::optional<QColor> fore);

protected:
    bool event(QEvent* event) override;
};

}  // namespace forms::qt
