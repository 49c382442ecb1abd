#include "forms/web/accessibility.h"

#include <optional>

#include "forms/web/dom.h"

namespace forms::web {

Accessibility::Accessibility(const Layout& layout, BgrColour windowBack)
    : narration_(layout, windowBack, *this) {
    for (std::size_t index = 0; index < layout.controls.size(); ++index) {
        names_.emplace_back(narration_.textBoxName(ControlId{index}));
    }
}

void Accessibility::backColourChanged(ControlId control, BgrColour colour) {
    narration_.backColourChanged(control, colour);
    if (const std::optional<std::size_t> button = narration_.framedButtonOf(control)) {
        const std::string description(
            narration_.isAdvised(ControlId{*button}) ? narration_.advisedDescription() : "");
        forms_web_set_description(*button, description.data(), description.size());
    }
}

void Accessibility::post(int topic, std::string_view text) {
    forms_web_announce(topic, text.data(), text.size());
}

void Accessibility::cancel(int topic) {
    forms_web_cancel_announcement(topic);
}

bool Accessibility::isPending(int topic) const {
    return forms_web_announcement_pending(topic) != 0;
}

}  // namespace forms::web
