#include "locale/catalog_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "locale/catalog_language.h"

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
    const auto fileOf = [](const std::filesystem::path& folder, const std::string& language) {
        return folder / language / "LC_MESSAGES" / "korvo.mo";
    };
    // In the order of their names, so that the region a language falls back to is always the same.
    std::vector<std::string> available;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string language = entry.path().filename().string();
            if (std::filesystem::is_regular_file(fileOf(folder, language), error)) {
                available.push_back(language);
            }
        }
    }
    std::sort(available.begin(), available.end());
    const std::optional<std::string> chosen = catalogLanguage(languages, available);
    if (!chosen) {
        return std::nullopt;
    }
    for (const std::filesystem::path& folder : folders) {
        std::ifstream file(fileOf(folder, *chosen), std::ios::binary);
        if (file) {
            return std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return std::nullopt;
}

}  // namespace korvo
