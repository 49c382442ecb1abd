#include "locale/locale_names.h"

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

}  // namespace

LocaleNames localeNamesFromEnvironment() {
    return {firstSet({"LC_ALL", "LC_NUMERIC", "LANG"}),
            firstSet({"LC_ALL", "LC_MONETARY", "LANG"})};
}

}  // namespace korvo
