// Which languages the game's words are looked up in, and where their catalogs are found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(CatalogFile, IsTheFirstLanguagesThatAnyFolderHolds) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("korvo-catalogs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(root);
    const auto place = [&](const std::string& folder, const std::string& language) {
        const std::filesystem::path dir = root / folder / language / "LC_MESSAGES";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "korvo.mo") << folder << ' ' << language;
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
    std::filesystem::remove_all(root);
}

}  // namespace
