/*
 * Reads the language list and the .mo files from where the build's macros point, and throws when a
 * catalog is missing or malformed, so that a test fails instead of running without translations.
 */
#pragma once

// The catalogs of po/LINGUAS as the build compiled them, so that tests read what players get.

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/catalog.h"

inline std::vector<std::string> builtLanguages() {
    std::vector<std::string> languages;
    std::istringstream list(KORVO_LANGUAGES);
    // Splits at commas: "de,fr" gives two names, and an empty list gives none.
    for (std::string language; std::getline(list, language, ',');) {
        languages.push_back(language);
    }
    return languages;
}

inline std::string builtCatalogBytes(const std::string& language) {
    const std::string path =
        std::string(KORVO_LOCALE_BUILD_DIR) + "/" + language + "/LC_MESSAGES/korvo.mo";
    // Binary mode keeps the bytes unchanged on platforms that translate line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("no catalog at " + path);
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline korvo::Catalog builtCatalog(const std::string& language) {
    const auto catalog = korvo::Catalog::fromMo(builtCatalogBytes(language));
    if (!catalog) {
        throw std::runtime_error("the " + language + " catalog is no .mo file");
    }
    return *catalog;
}
