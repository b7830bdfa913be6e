/*
 * Converts bytes to Base64 text and back. Encode packs three bytes into 24 bits and writes them as
 * four 6-bit digits; Decode maps characters through a table built at compile time, drops white
 * space and unpacks groups of four. Characters that are not digits have negative table values, so
 * a sign test tells them apart.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace eng {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  t['='] = kPad;
  for (char c : {' ', '\t', '\n', '\r', '\v', '\f'}) t[static_cast<uint8_t>(c)] = kSpace;
  return t;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The bytes 77, 97, 110 ("Man") split into 19, 22, 5, 46, which gives "TWFu".
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    // The missing bytes count as zero: 77 alone splits into 19 and 16, giving "TQ==".
    const uint32_t v = uint32_t{bytes[i]} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
  // Gather the significant characters first so padding rules see them without white space.
  std::vector<int8_t> sym;
  sym.reserve(text.size());
  for (char c : text) {
    const int8_t v = kTable[static_cast<uint8_t>(c)];
    if (v == kInvalid) return std::nullopt;
    if (v != kSpace) sym.push_back(v);
  }
  // Empty or all-blank text passes and decodes to an empty vector.
  if (sym.size() % 4 != 0) return std::nullopt;

  std::vector<uint8_t> out;
  out.reserve(sym.size() / 4 * 3);
  for (size_t q = 0; q < sym.size(); q += 4) {
    const bool last = q + 4 == sym.size();
    const int8_t a = sym[q], b = sym[q + 1], c = sym[q + 2], d = sym[q + 3];
    // Invalid and blank characters are already gone, so a negative value here is padding placed
    // too early.
    if (a < 0 || b < 0) return std::nullopt;
    int pads = 0;
    if (c == kPad) {
      if (d != kPad) return std::nullopt;
      pads = 2;
    } else if (d == kPad) {
      pads = 1;
    }
    if (pads > 0 && !last) return std::nullopt;
    // Padding is negative and must become 0 before the shifts, or its sign bits would spill over
    // the other digits.
    const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(pads == 2 ? 0 : c) << 6) |
                       uint32_t(pads >= 1 ? 0 : d);
    // A canonical encoder leaves the bits under the padding zero; anything else is not ours.
    if (pads == 2 && (b & 0x0F) != 0) return std::nullopt;
    // Three digits carry 18 bits for two bytes, so the two low bits of c are spare.
    if (pads == 1 && (c & 0x03) != 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (pads < 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (pads < 1) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace eng
