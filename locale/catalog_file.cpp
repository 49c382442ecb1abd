#include "locale/catalog_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace korvo {

std::vector<std::filesystem::path> catalogFoldersOfProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    return {folder / "share" / "locale", folder.parent_path() / "share" / "locale"};
}

std::optional<std::string> readCatalog(std::span<const std::string> languages,
                                       std::span<const std::filesystem::path> folders) {
    for (const std::string& language : languages) {
        for (const std::filesystem::path& folder : folders) {
            std::ifstream file(folder / language / "LC_MESSAGES" / "korvo.mo", std::ios::binary);
            if (file) {
                return std::string(std::istreambuf_iterator<char>(file), {});
            }
        }
    }
    return std::nullopt;
}

}  // namespace korvo
