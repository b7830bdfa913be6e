/*
 * Reads a flag by matching a trimmed, lowercased copy against whole words.
 */
#include "game/core/FlagText.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/core/TableText.h"

namespace gs::flag_text {

std::optional<bool> Read(std::string_view text) {
  std::string t = Trim(text);
  // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

}  // namespace gs::flag_text
