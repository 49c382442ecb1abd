// Which languages the game's words are looked up in, and where their catalogs are found.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "locale/catalog_file.h"
#include "locale/catalog_language.h"
#include "locale/locale_names.h"

namespace {

using Languages = std::vector<std::string>;

TEST(MessageLanguages, FollowLanguageThenTheMessagesLocale) {
    struct Case {
        const char* language;  // LANGUAGE
        const char* locale;    // the first of LC_ALL, LC_MESSAGES, LANG
        Languages wanted;
    };
    const std::vector<Case> cases = {
        {"", "", {}},
        {"", "de_DE.UTF-8", {"de_DE", "de"}},
        {"", "pt_BR.UTF-8@modifier", {"pt_BR", "pt"}},
        {"fr", "de_DE.UTF-8", {"fr", "de_DE", "de"}},
        {"it:es_MX:de", "", {"it", "es_MX", "es", "de"}},
        {"de::de_AT", "", {"de", "de_AT"}},
        {"de", "", {"de"}},
        {"de", "C.UTF-8", {"de"}},
        {"de", "C", {}},
        {"de", "POSIX", {}},
        {"", "C", {}},
        // A name holding a '/' is a path, and "." and ".." are no language: none joins a folder.
        {"/some/dir", "", {}},
        {"/some/dir:fr", "de_DE.UTF-8", {"fr", "de_DE", "de"}},
        {"../../../etc:de/../../x:it", "", {"it"}},
        {"..:.:.UTF-8", "", {}},
        {"", "/some/dir", {}},
        {"fr", "../de_DE", {"fr"}},
        // An entry naming the C locale ends the list: English stands from there.
        {"fr:C:de", "it_IT.UTF-8", {"fr"}},
        {"POSIX:de", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korvo::messageLanguages(c.language, c.locale), c.wanted)
            << "LANGUAGE=" << c.language << " locale " << c.locale;
    }
}

TEST(MessageLanguages, ComeFromTheEnvironmentApartFromMoneyAndNumbers) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        unsetenv(variable);
    }
    setenv("LC_MONETARY", "de_DE.UTF-8", 1);
    setenv("LC_NUMERIC", "fr_FR.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(korvo::messageLanguagesFromEnvironment(), (Languages{"en_US", "en"}));
    setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    EXPECT_EQ(korvo::messageLanguagesFromEnvironment(), (Languages{"it_IT", "it"}));
    setenv("LANGUAGE", "es", 1);
    EXPECT_EQ(korvo::messageLanguagesFromEnvironment(), (Languages{"es", "it_IT", "it"}));
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(korvo::messageLanguagesFromEnvironment(), Languages{});
    for (const char* variable :
         {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LC_MONETARY", "LC_NUMERIC"}) {
        unsetenv(variable);
    }
}

TEST(CatalogLanguage, IsTheFirstWithACatalogThenAnotherRegionOfItsLanguage) {
    struct Case {
        Languages wanted;
        Languages available;
        std::optional<std::string> chosen;
    };
    const Languages ours = {"de", "es", "fr", "it", "pt_BR"};
    const std::vector<Case> cases = {
        {{"pt_PT", "pt"}, ours, "pt_BR"},
        {{"pt_BR", "pt"}, ours, "pt_BR"},
        {{"pt"}, ours, "pt_BR"},
        {{"pt_PT"}, ours, std::nullopt},  // a name with a region is matched only as it stands
        {{"pt_PT", "pt", "de"}, ours, "pt_BR"},  // the language of the first goes before the next
        {{"de_AT", "de"}, ours, "de"},
        {{"de_AT", "de"}, {"de_AT", "de"}, "de_AT"},
        {{"de"}, {"de_AT", "de_CH"}, "de_AT"},  // the first of the language's regions
        {{"pt"}, {"pt_BR", "pt_PT"}, "pt_BR"},
        {{"pt_PT", "pt"}, {"pt_BR", "pt_PT"}, "pt_PT"},
        {{"p"}, ours, std::nullopt},  // a language is the whole part before '_'
        {{"nl_NL", "nl"}, ours, std::nullopt},
        {{"en_US", "en", "fr"}, ours, "fr"},
        {{}, ours, std::nullopt},
        {{"de"}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korvo::catalogLanguage(c.wanted, c.available), c.chosen)
            << testing::PrintToString(c.wanted) << " among " << testing::PrintToString(c.available);
    }
}

// A folder of its own for a test's files, removed with it.
class CatalogFolder {
public:
    CatalogFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("korvo-catalogs-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    CatalogFolder(const CatalogFolder&) = delete;
    CatalogFolder& operator=(const CatalogFolder&) = delete;
    ~CatalogFolder() {
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(root_);
    }
    const std::filesystem::path& root() const { return root_; }
    // Where the catalog of the language is looked for under the folder.
    std::filesystem::path catalogOf(const std::string& folder, const std::string& language) const {
        const std::filesystem::path dir = root_ / folder / language / "LC_MESSAGES";
        std::filesystem::create_directories(dir);
        return dir / "korvo.mo";
    }
    void place(const std::string& folder, const std::string& language) const {
        std::ofstream(catalogOf(folder, language)) << folder << ' ' << language;
    }

private:
    std::filesystem::path root_;
};

// A read's result in a line: what of it a failure should show.
std::string summary(const std::optional<std::string>& bytes) {
    return bytes ? std::to_string(bytes->size()) + " bytes: " + bytes->substr(0, 16) : "none";
}

void writeBytes(const std::filesystem::path& path, std::size_t count) {
    std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}

TEST(CatalogFile, IsTheFirstLanguagesThatAnyFolderHolds) {
    const CatalogFolder catalogs;
    const std::filesystem::path& root = catalogs.root();
    const auto place = [&](const std::string& folder, const std::string& language) {
        catalogs.place(folder, language);
    };
    place("build", "fr");
    place("installed", "de");
    place("installed", "fr");
    const std::vector<std::filesystem::path> folders = {root / "build", root / "installed"};
    EXPECT_EQ(korvo::readCatalog(Languages{"de_AT", "de", "fr"}, folders), "installed de");
    EXPECT_EQ(korvo::readCatalog(Languages{"fr", "de"}, folders), "build fr");
    EXPECT_EQ(korvo::readCatalog(Languages{"it"}, folders), std::nullopt);
    EXPECT_EQ(korvo::readCatalog(Languages{}, folders), std::nullopt);
    place("installed", "pt_BR");
    EXPECT_EQ(korvo::readCatalog(Languages{"pt_PT", "pt"}, folders), "installed pt_BR");
    EXPECT_EQ(korvo::readCatalog(Languages{"pt_PT"}, {}), std::nullopt);
}

// What may stand where a catalog is looked for. A file that is not a readable regular file of a
// catalog's size is no catalog: its language is passed over, at once, for the next folder's.
TEST(CatalogFile, IsReadOnlyFromARegularFileOfACatalogsSize) {
    struct Case {
        const char* kind;
        std::function<void(const std::filesystem::path&)> make;
        std::optional<std::size_t> size;  // of what is read, or none
    };
    const std::vector<Case> cases = {
        {"a regular file", [](const auto& at) { writeBytes(at, 7); }, 7},
        {"an empty file", [](const auto& at) { writeBytes(at, 0); }, 0},
        {"a file of the largest size",
         [](const auto& at) { writeBytes(at, korvo::largestCatalogBytes); },
         korvo::largestCatalogBytes},
        {"a link to a regular file",
         [](const auto& at) {
             writeBytes(at.parent_path() / "real.mo", 5);
             std::filesystem::create_symlink("real.mo", at);
         },
         5},
        {"a file too large", [](const auto& at) { writeBytes(at, korvo::largestCatalogBytes + 1); },
         std::nullopt},
        {"a folder", [](const auto& at) { std::filesystem::create_directory(at); }, std::nullopt},
        {"a FIFO", [](const auto& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, std::nullopt},
        {"a link to /dev/zero",
         [](const auto& at) { std::filesystem::create_symlink("/dev/zero", at); }, std::nullopt},
        {"a link to /dev/null",
         [](const auto& at) { std::filesystem::create_symlink("/dev/null", at); }, std::nullopt},
        {"a link to itself",
         [](const auto& at) { std::filesystem::create_symlink(at.filename(), at); }, std::nullopt},
        {"a link to nothing",
         [](const auto& at) { std::filesystem::create_symlink("gone.mo", at); }, std::nullopt},
        // A regular file of size 0 to fstat, whose read fails (nothing is mapped at its offset 0),
        // for root as for anyone.
        {"a file whose read fails",
         [](const auto& at) { std::filesystem::create_symlink("/proc/self/mem", at); },
         std::nullopt},
        // A regular file of size 0 to fstat that reads on for terabytes.
        {"a file larger than it says",
         [](const auto& at) { std::filesystem::create_symlink("/proc/self/pagemap", at); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const CatalogFolder catalogs;
        const std::filesystem::path at = catalogs.catalogOf("build", "de");
        c.make(at);
        catalogs.place("installed", "de");
        const std::optional<std::string> alone =
            korvo::readCatalog(Languages{"de"}, std::vector{catalogs.root() / "build"});
        EXPECT_EQ(summary(alone),
                  summary(c.size ? std::optional(std::string(*c.size, 'x')) : std::nullopt));
        const std::optional<std::string> beside = korvo::readCatalog(
            Languages{"de"}, std::vector{catalogs.root() / "build", catalogs.root() / "installed"});
        EXPECT_EQ(summary(beside), summary(c.size ? alone : "installed de"));
    }
}

// Root reads a file of mode 000, as gettext would: there the case cannot be made.
TEST(CatalogFile, IsNotReadFromAFileOneMayNotRead) {
    const CatalogFolder catalogs;
    const std::filesystem::path at = catalogs.catalogOf("build", "de");
    writeBytes(at, 7);
    std::filesystem::permissions(at, std::filesystem::perms::none);
    if (access(at.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user may read a file of mode 000";
    }
    EXPECT_EQ(korvo::readCatalogFile(at), std::nullopt);
}

}  // namespace
