/*
 * Turns the names and marked captions of a layout table into what is shown and what a screen
 * reader is told. accessOf resolves the accessible rows to one entry a control, and accessibleName
 * composes a name from such an entry and the texts its caller passes.
 */
#include "forms/layout.h"

#include <algorithm>

namespace forms {

std::string shownCaption(std::string_view marked) {
    std::string shown;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // The second '&' of a pair is stepped to and kept, so "A&&B" gives "A&B"; an '&' that ends
        // the caption is dropped.
        if (marked[i] == '&' && ++i == marked.size()) {
            break;
        }
        shown += marked[i];
    }
    return shown;
}

namespace {

std::optional<std::size_t> controlNamed(const Layout& layout, std::string_view name) {
    const auto found = std::find_if(layout.controls.begin(), layout.controls.end(),
                                    [name](const ControlRow& row) { return row.name == name; });
    return found == layout.controls.end()
               ? std::nullopt
               : std::optional<std::size_t>(found - layout.controls.begin());
}

constexpr std::string_view figure = "%s";

}  // namespace

std::vector<Access> accessOf(const Layout& layout) {
    std::vector<Access> access(layout.controls.size());
    for (const AccessibleRow& row : layout.accessible) {
        if (const std::optional<std::size_t> control = controlNamed(layout, row.control)) {
            // Of two rows for one control, the later stands.
            access[*control] = {
                row.labelledBy.empty() ? std::nullopt : controlNamed(layout, row.labelledBy),
                row.name};
        }
    }
    return access;
}

std::string accessibleName(const Access& access, std::string_view shown, std::string_view label) {
    const std::size_t at = access.name.find(figure);
    if (at == std::string_view::npos) {
        return std::string(access.name);
    }
    if (shown.empty()) {
        return std::string(label);
    }
    // Only the first "%s" is filled: "%s coins" with "5" shown gives "5 coins".
    std::string name(access.name);
    name.replace(at, figure.size(), shown);
    return name;
}

}  // namespace forms
