#pragma once

// Which locale the environment names for numbers and which for money, the POSIX way.

#include <string>

namespace korvo {

struct LocaleNames {
    std::string numbers;
    std::string currency;
};

// Currency from LC_ALL, then LC_MONETARY, then LANG; numbers from LC_ALL, then LC_NUMERIC, then
// LANG. An unset or empty variable is skipped; with none set the name is empty.
LocaleNames localeNamesFromEnvironment();

}  // namespace korvo
