#pragma once
// Base64 with the standard alphabet and "=" padding, as the save file stores it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Base64 {
 public:
  // One line, no breaks, always padded to a multiple of four characters.
  static std::string Encode(std::span<const uint8_t> bytes);
  // Strict: white space is skipped; any other character outside the alphabet, a length that is not a
  // multiple of four, misplaced or missing "=" or non-zero bits under the padding give nullopt.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace eng
