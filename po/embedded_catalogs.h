#pragma once

// The compiled catalogs that the page's module carries, one a language of po/LINGUAS.

#include <span>
#include <string_view>

namespace korvo {

struct EmbeddedCatalog {
    std::string_view language;  // as gettext names it: "de", "pt_BR"
    std::string_view bytes;     // the .mo file
};

std::span<const EmbeddedCatalog> embeddedCatalogs();

}  // namespace korvo
