#pragma once

// Which locale the environment names for numbers and which for money, the POSIX way, and which
// languages it asks the game's words in, the gettext way.

#include <string>
#include <string_view>
#include <vector>

namespace korvo {

struct LocaleNames {
    std::string numbers;
    std::string currency;
};

// Currency from LC_ALL, then LC_MONETARY, then LANG; numbers from LC_ALL, then LC_NUMERIC, then
// LANG. An unset or empty variable is skipped; with none set the name is empty.
LocaleNames localeNamesFromEnvironment();

// The languages to look for a catalog of, best first, as gettext looks: the colon-separated list
// in LANGUAGE, then the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty. That
// variable naming "C" or "POSIX" asks for the source texts, LANGUAGE or not; with none set, or
// one naming "C.UTF-8", LANGUAGE alone decides. Each name gives its language and territory, then
// its language alone: "de_AT.UTF-8" gives "de_AT" and "de". As in gettext, an empty entry of
// LANGUAGE, and a name holding a '/', give none, and an entry "C" or "POSIX" ends the list there,
// the variable's own language with it. Money and numbers do not enter into it.
std::vector<std::string> messageLanguagesFromEnvironment();
// The same rule on given values, each empty when unset.
std::vector<std::string> messageLanguages(std::string_view language, std::string_view locale);

}  // namespace korvo
