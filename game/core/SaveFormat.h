#pragma once
// The save file format. A file is: UTF-8 byte-order mark, then one line of Base64 (standard
// alphabet, "=" padding) of the DES-CBC/PKCS#7 cipher text of the compact JSON of one node
// (earlier versions wrote it indented; both read the same).
// Key and IV are the same eight ASCII bytes. There is no checksum, so "decodes" means every
// layer is well formed: Base64, padding, UTF-8, JSON, and node member types.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/core/DataError.h"
#include "game/core/DataItem.h"

namespace gs {

// A save (or a text meant to be one) that cannot be turned back into a node tree.
class SaveDecodeError : public DataError {
 public:
  using DataError::DataError;
};

// The cipher key setting is missing or not eight bytes: nothing can be read or written, and the file
// on disk must not be taken for a damaged one.
class SaveKeyError : public DataError {
 public:
  using DataError::DataError;
};

using SaveKey = std::array<uint8_t, 8>;

class SaveFormat {
 public:
  // The key is exactly eight bytes of text; anything else is no key.
  static std::optional<SaveKey> MakeKey(std::string_view text);

  // Node <-> compact JSON with members mKey, mIsDataGroup, mValue, mInfo, mItemList in that
  // order. Reading: missing members take the empty value, unknown members are ignored, a member
  // of the wrong type or nesting deeper than kMaxDepth raises SaveDecodeError.
  static constexpr int kMaxDepth = 32;
  static std::string ToJsonText(const DataItem& item);
  static DataItem FromJsonText(std::string_view json_text);

  // UTF-8 text -> Base64(DES-CBC(text)) and back. Decrypt ignores white space in its input and
  // raises SaveDecodeError on bad Base64, bad padding or a result that is not UTF-8.
  static std::string Encrypt(std::string_view text, const SaveKey& key);
  static std::string Decrypt(std::string_view base64, const SaveKey& key);

  // A save file larger than this is damaged: a real account is a few kilobytes, and a huge one
  // would stall the start and fill the disk with its copies.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // Whole file bytes, BOM included, and back (a missing BOM is accepted when reading; more than
  // kMaxFileBytes raises SaveDecodeError).
  static std::string EncodeFile(const DataItem& item, const SaveKey& key);
  static DataItem DecodeFile(std::string_view file_bytes, const SaveKey& key);

  static bool IsValidUtf8(std::string_view text);
};

}  // namespace gs
