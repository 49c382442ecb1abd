#pragma once

// The game's words in one language: each message's translation from a compiled gettext catalog
// (a .mo file), or its English source text where the catalog has none or a translation that
// cannot stand in for it (one that drops or adds a "%s").

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "window/messages.h"

namespace korvo {

class Catalog {
public:
    struct Entry {
        std::string_view english;
        std::string_view translation;
    };

    // The English source texts.
    Catalog();
    static const Catalog& english();
    // Entries whose English is no message of the table, or whose translation is empty, are left
    // out.
    static Catalog fromEntries(std::span<const Entry> entries);
    // Empty when the bytes are not a catalog in the .mo format of either byte order.
    static std::optional<Catalog> fromMo(std::string_view bytes);

    std::string_view text(Message id) const { return texts_[static_cast<std::size_t>(id)]; }
    // A text with its "%s" replaced by the figure.
    std::string filled(Message id, std::string_view figure) const;

private:
    std::array<std::string, messageCount> texts_;
};

}  // namespace korvo
