/*
 * Tries each wanted language in full, exact name first and then region, before the next one, so an
 * earlier language's region wins over a later one's exact match.
 */
#include "locale/catalog_language.h"

#include <algorithm>
#include <string_view>

namespace korvo {

std::optional<std::string> catalogLanguage(std::span<const std::string> wanted,
                                           std::span<const std::string> available) {
    for (const std::string& name : wanted) {
        if (std::find(available.begin(), available.end(), name) != available.end()) {
            return name;
        }
        if (name.empty() || name.find('_') != std::string::npos) {
            continue;
        }
        for (const std::string& other : available) {
            // The underscore keeps a longer language code with the same first letters from
            // matching.
            if (std::string_view(other).starts_with(name + "_")) {
                return other;
            }
        }
    }
    return std::nullopt;
}

}  // namespace korvo
