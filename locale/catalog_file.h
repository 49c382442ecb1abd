#pragma once

// Where the desktop game finds its compiled catalogs: <folder>/<language>/LC_MESSAGES/korvo.mo,
// under the installed share/locale beside the program's folder, or the build tree's.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvo {

// The folders to look in, in order: the build tree's share/locale under the program's own
// folder, then the share/locale of the prefix the program is installed under.
std::vector<std::filesystem::path> catalogFoldersOfProgram();

// Larger than any catalog of this game (they hold a few kilobytes), and small enough that a file
// of any size costs the start no time.
inline constexpr std::size_t largestCatalogBytes = std::size_t{1} << 20;

// The bytes of the file, if it is a regular file (or a link to one) of at most
// largestCatalogBytes that reads whole; empty for anything else: a folder, a FIFO, a device, a
// link that leads nowhere, a file one may not read or whose read fails. Never blocks.
std::optional<std::string> readCatalogFile(const std::filesystem::path& path);

// The bytes of the catalog that catalogLanguage picks among those the folders hold, read from the
// first folder that holds it; a file that readCatalogFile turns away counts as none, as gettext
// counts it. Empty when none fits.
std::optional<std::string> readCatalog(std::span<const std::string> languages,
                                       std::span<const std::filesystem::path> folders);

}  // namespace korvo
