/*
 * Hands the layout's label relations and accessible names to the page, and spoken texts to its
 * live region.
 */
#include "forms/web/accessibility.h"

#include <string>
#include <vector>

#include "forms/web/dom.h"

namespace forms::web {

void describeWindow(const Layout& layout) {
    const std::vector<Access> access = accessOf(layout);
    for (std::size_t index = 0; index < access.size(); ++index) {
        const Access& of = access[index];
        const bool takesText = of.name.find("%s") != std::string_view::npos;
        if (of.labelledBy) {
            forms_web_set_labelled_by(index, *of.labelledBy, takesText);
        }
        // A name holding %s only sets the own-text flag above; sent as it stands, the placeholder
        // would become the name.
        if (!of.name.empty() && !takesText) {
            forms_web_set_name(index, of.name.data(), of.name.size());
        }
    }
}

void LiveRegion::say(std::string_view text) {
    forms_web_say(text.data(), text.size());
}

}  // namespace forms::web
