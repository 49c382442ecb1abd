#include "locale/catalog_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "locale/catalog_language.h"

namespace korvo {

namespace {

// Closes the descriptor it was given, however the read ends.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

std::vector<std::filesystem::path> catalogFoldersOfProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    return {folder / "share" / "locale", folder.parent_path() / "share" / "locale"};
}

std::optional<std::string> readCatalogFile(const std::filesystem::path& path) {
    // Not blocking, so that a FIFO or a device opens at once, and is then turned away by what the
    // opened descriptor is: a name checked before it is opened may be another file by then.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > static_cast<off_t>(largestCatalogBytes)) {
        return std::nullopt;
    }
    // Read to the end rather than to the size: a file may grow after fstat, and some give no size.
    std::string bytes;
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer.data(), buffer.size());
        if (count == 0) {
            return bytes;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (bytes.size() + static_cast<std::size_t>(count) > largestCatalogBytes) {
            return std::nullopt;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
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
    // A catalog that readCatalogFile turns away counts as none, as gettext counts it: the choice
    // falls to the next.
    while (const std::optional<std::string> chosen = catalogLanguage(languages, available)) {
        for (const std::filesystem::path& folder : folders) {
            if (std::optional<std::string> bytes = readCatalogFile(fileOf(folder, *chosen))) {
                return bytes;
            }
        }
        std::erase(available, *chosen);
    }
    return std::nullopt;
}

}  // namespace korvo
