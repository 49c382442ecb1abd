#pragma once

// What a screen reader hears of the page: the DOM's own roles and names, and what the layout's
// accessible table adds. A control labelled by another has it as its aria-labelledby; a name of
// its own is its aria-label, or for a control whose name takes its text, the label's with the
// text (aria-labelledby of both); a description is the text that its aria-describedby names.
// The voice is the window's polite live region.

#include <string_view>

#include "forms/announcements.h"
#include "forms/layout.h"

namespace forms::web {

// Tells the page's elements what labels them and what they are called; once the window is built.
void describeWindow(const Layout& layout);

class LiveRegion final : public Voice {
public:
    void say(std::string_view text) override;
};

}  // namespace forms::web
