#pragma once
// DES in CBC mode with PKCS#7 padding: the save file's cipher. Weak or badly parity-ed keys are used as
// they are (parity bits are ignored), so any eight bytes make a key.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng {

class DesCbc {
 public:
  using Block = std::array<uint8_t, 8>;

  // The eight ASCII codes of an eight-character text; nullopt for any other length.
  static std::optional<Block> KeyFromText(std::string_view text);

  // Output length is the next multiple of eight above the input (empty input gives one padding block).
  static std::vector<uint8_t> Encrypt(const Block& key, const Block& iv, std::span<const uint8_t> plaintext);
  // nullopt when the length is zero or not a multiple of eight, or the padding does not check out.
  static std::optional<std::vector<uint8_t>> Decrypt(const Block& key, const Block& iv,
                                                     std::span<const uint8_t> ciphertext);
};

}  // namespace eng
