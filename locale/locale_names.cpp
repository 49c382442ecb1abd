#include "locale/locale_names.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace korvo {

namespace {

std::string firstSet(std::initializer_list<const char*> variables) {
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return value;
        }
    }
    return {};
}

// Adds "ll_CC" and "ll" of a name "ll_CC.codeset@modifier", each once. A name holding a '/' is
// a path, as gettext takes it, and names no language: joined to a folder it would lead out of it.
// The codeset's cut leaves nothing of "." and "..".
void addLanguagesOf(std::string_view name, std::vector<std::string>& languages) {
    if (name.find('/') != std::string_view::npos) {
        return;
    }
    const std::string_view withoutExtras = name.substr(0, name.find_first_of(".@"));
    const std::string_view language = withoutExtras.substr(0, withoutExtras.find('_'));
    for (const std::string_view candidate : {withoutExtras, language}) {
        if (!candidate.empty() &&
            std::find(languages.begin(), languages.end(), candidate) == languages.end()) {
            languages.emplace_back(candidate);
        }
    }
}

}  // namespace

LocaleNames localeNamesFromEnvironment() {
    return {firstSet({"LC_ALL", "LC_NUMERIC", "LANG"}),
            firstSet({"LC_ALL", "LC_MONETARY", "LANG"})};
}

std::vector<std::string> messageLanguages(std::string_view language, std::string_view locale) {
    std::vector<std::string> languages;
    if (locale == "C" || locale == "POSIX") {
        return languages;
    }
    while (!language.empty()) {
        const std::size_t colon = language.find(':');
        const std::string_view entry = language.substr(0, colon);
        // As in gettext, the source texts stand from an entry naming the C locale on.
        if (entry == "C" || entry == "POSIX") {
            return languages;
        }
        addLanguagesOf(entry, languages);
        language =
            colon == std::string_view::npos ? std::string_view{} : language.substr(colon + 1);
    }
    // "C.UTF-8" is the C locale with another codeset: it names no language of its own.
    if (!locale.starts_with("C.")) {
        addLanguagesOf(locale, languages);
    }
    return languages;
}

std::vector<std::string> messageLanguagesFromEnvironment() {
    return messageLanguages(firstSet({"LANGUAGE"}), firstSet({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

}  // namespace korvo
