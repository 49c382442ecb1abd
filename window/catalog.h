#pragma once

// The game's words in one language: each message's translation from a compiled gettext catalog
// (a .mo file), or its English source text where the catalog has none or a translation that
// cannot stand in for it (one that drops or adds a "%s"); and the window's layout in those words.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "forms/layout.h"
#include "window/messages.h"

namespace korvo {

class TranslatedLayout;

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
    // The same, written over a string the caller keeps, so that a line filled on every beat
    // reuses its storage. The figure is not a part of the line.
    void fill(Message id, std::string_view figure, std::string& line) const;

    // The window's layout in this catalog's words; copies of the catalog share it.
    const forms::Layout& layout() const;

private:
    using Texts = std::array<std::string, messageCount>;

    explicit Catalog(Texts texts);
    static Texts sourceTexts();

    Texts texts_;
    std::shared_ptr<const TranslatedLayout> layout_;
};

}  // namespace korvo
