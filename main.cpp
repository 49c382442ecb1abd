#include "forms/qt/runtime.h"
#include "locale/catalog_file.h"
#include "locale/icu_locale.h"
#include "locale/locale_names.h"
#include "window/catalog.h"
#include "window/game_window.h"

namespace {

// The catalog of the language the environment asks for; the English texts where there is none
// or the file is no catalog.
korvo::Catalog catalogFromEnvironment() {
    const std::optional<std::string> bytes = korvo::readCatalog(
        korvo::messageLanguagesFromEnvironment(), korvo::catalogFoldersOfProgram());
    return bytes ? korvo::Catalog::fromMo(*bytes).value_or(korvo::Catalog{}) : korvo::Catalog{};
}

}  // namespace

int main(int argc, char** argv) {
    // As data/ installs the launcher entry and the icon.
    constexpr forms::qt::ProgramNames names{"korvo", "korvo"};
    forms::qt::Runtime runtime(argc, argv, names);
    const korvo::IcuLocale locale = korvo::IcuLocale::fromEnvironment();
    const korvo::Catalog words = catalogFromEnvironment();
    korvo::frmKorvo window(runtime, locale, words);
    return runtime.run(window);
}
