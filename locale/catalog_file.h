#pragma once

// Where the desktop game finds its compiled catalogs: <folder>/<language>/LC_MESSAGES/korvo.mo,
// under the installed share/locale beside the program's folder, or the build tree's.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvo {

// The folders to look in, in order: the build tree's share/locale under the program's own
// folder, then the share/locale of the prefix the program is installed under.
std::vector<std::filesystem::path> catalogFoldersOfProgram();

// The bytes of the catalog that catalogLanguage picks among those the folders hold, read from the
// first folder that holds it; empty when none fits.
std::optional<std::string> readCatalog(std::span<const std::string> languages,
                                       std::span<const std::filesystem::path> folders);

}  // namespace korvo
