#pragma once

// Which catalog stands for the languages a player asks for, on the desktop and in the page alike.

#include <optional>
#include <span>
#include <string>

namespace korvo {

// The first of `wanted` (best first, each "ll_CC" or "ll") that has a catalog among `available`;
// a language alone ("pt") that has none of its own takes the first of `available` of that language
// in another region ("pt_BR"), so that pt_PT, asked as "pt_PT" then "pt", finds the Brazilian
// words before the English ones. Empty where none fits.
std::optional<std::string> catalogLanguage(std::span<const std::string> wanted,
                                           std::span<const std::string> available);

}  // namespace korvo
