#include "game/core/SaveFormat.h"

#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/DesCbc.h"
#include "game/core/JsonText.h"

namespace gs {
namespace {

using Json = nlohmann::ordered_json;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A JSON string as the reader's own writer gives it. Text that is not UTF-8 (say, from a web reply)
// is mended by that writer, so it keeps that rare case.
void AppendString(std::string& out, const std::string& text) {
  if (!SaveFormat::IsValidUtf8(text)) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  AppendJsonEscaped(out, text);
  out += '"';
}

// Written straight from the tree: a save is made often, and a JSON document built first made a
// few small allocations per value.
void AppendItem(std::string& out, const DataItem& item) {
  out += "{\"mKey\":";
  AppendString(out, item.mKey);
  out += item.mIsDataGroup ? ",\"mIsDataGroup\":true,\"mValue\":" : ",\"mIsDataGroup\":false,\"mValue\":";
  AppendString(out, item.mValue);
  out += ",\"mInfo\":";
  AppendString(out, item.mInfo);
  out += ",\"mItemList\":[";
  bool first = true;
  for (const DataItem& child : item.mItemList) {
    if (!first) out += ',';
    first = false;
    AppendItem(out, child);
  }
  out += "]}";
}

// A member that is absent (or null) keeps the node's empty value.
const Json* Member(const Json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return nullptr;
  return &*it;
}

void ReadString(const Json& j, const char* name, std::string& out) {
  if (const Json* m = Member(j, name)) {
    if (!m->is_string()) throw SaveDecodeError(std::string("save node member ") + name + " is not a string");
    out = m->get<std::string>();
  }
}

DataItem FromJson(const Json& j, int depth) {
  if (depth > SaveFormat::kMaxDepth) throw SaveDecodeError("save tree is nested too deeply");
  if (!j.is_object()) throw SaveDecodeError("save node is not a JSON object");
  DataItem item;
  ReadString(j, "mKey", item.mKey);
  ReadString(j, "mValue", item.mValue);
  ReadString(j, "mInfo", item.mInfo);
  if (const Json* g = Member(j, "mIsDataGroup")) {
    if (!g->is_boolean()) throw SaveDecodeError("save node member mIsDataGroup is not a boolean");
    item.mIsDataGroup = g->get<bool>();
  }
  if (const Json* list = Member(j, "mItemList")) {
    if (!list->is_array()) throw SaveDecodeError("save node member mItemList is not an array");
    for (const Json& child : *list) item.mItemList.push_back(FromJson(child, depth + 1));
  }
  return item;
}

bool IsBase64Space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::optional<SaveKey> SaveFormat::MakeKey(std::string_view text) {
  if (text.size() != SaveKey{}.size()) return std::nullopt;
  SaveKey key{};
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(text[i]);
  return key;
}

std::string SaveFormat::ToJsonText(const DataItem& item) {
  // Strings that are not UTF-8 (say, a text from a web reply) are mended rather than refused:
  // refusing would stop every later save.
  // Compact: a third smaller than indented, and the reader takes any white space, so older
  // indented saves still load.
  std::string out;
  out.reserve(4096);
  AppendItem(out, item);
  return out;
}

DataItem SaveFormat::FromJsonText(std::string_view json_text) {
  Json j = Json::parse(json_text.begin(), json_text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) throw SaveDecodeError("save text is not valid JSON");
  return FromJson(j, 0);
}

std::string SaveFormat::Encrypt(std::string_view text, const SaveKey& key) {
  const std::span<const uint8_t> plain(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const std::vector<uint8_t> cipher = eng::DesCbc::Encrypt(key, key, plain);
  return eng::Base64::Encode(cipher);
}

std::string SaveFormat::Decrypt(std::string_view base64, const SaveKey& key) {
  std::string compact;
  compact.reserve(base64.size());
  for (char c : base64)
    if (!IsBase64Space(c)) compact.push_back(c);
  std::optional<std::vector<uint8_t>> cipher = eng::Base64::Decode(compact);
  if (!cipher) throw SaveDecodeError("save text is not valid Base64");
  if (cipher->empty() || cipher->size() % 8 != 0)
    throw SaveDecodeError("save cipher text is not a whole number of blocks");
  std::optional<std::vector<uint8_t>> plain = eng::DesCbc::Decrypt(key, key, *cipher);
  if (!plain) throw SaveDecodeError("save does not decrypt (bad padding or wrong key)");
  std::string text(plain->begin(), plain->end());
  if (!IsValidUtf8(text)) throw SaveDecodeError("decrypted save is not UTF-8 text");
  return text;
}

std::string SaveFormat::EncodeFile(const DataItem& item, const SaveKey& key) {
  std::string out(kBom);
  out += Encrypt(ToJsonText(item), key);
  return out;
}

DataItem SaveFormat::DecodeFile(std::string_view file_bytes, const SaveKey& key) {
  if (file_bytes.size() > kMaxFileBytes)
    throw SaveDecodeError("the file is " + std::to_string(file_bytes.size()) + " bytes, over the " +
                          std::to_string(kMaxFileBytes) + " a save may hold");
  if (file_bytes.substr(0, kBom.size()) == kBom) file_bytes.remove_prefix(kBom.size());
  return FromJsonText(Decrypt(file_bytes, key));
}

bool SaveFormat::IsValidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;  // continuation byte, overlong lead (C0/C1) or beyond U+10FFFF
    }
    if (n - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace gs
