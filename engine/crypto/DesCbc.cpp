#include "engine/crypto/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <algorithm>

namespace eng {
namespace {

// Typed wrappers so nettle calls through the exact function type it expects.
void EncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

des_ctx MakeContext(const DesCbc::Block& key) {
  des_ctx ctx;
  // Returns 0 for weak keys, yet the schedule is set up all the same; the save key is whatever the
  // build chose, so that is not a reason to refuse.
  (void)des_set_key(&ctx, key.data());
  return ctx;
}

}  // namespace

std::optional<DesCbc::Block> DesCbc::KeyFromText(std::string_view text) {
  if (text.size() != DES_KEY_SIZE) return std::nullopt;
  Block b{};
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(text[i]);
  return b;
}

std::vector<uint8_t> DesCbc::Encrypt(const Block& key, const Block& iv, std::span<const uint8_t> plaintext) {
  const size_t pad = DES_BLOCK_SIZE - plaintext.size() % DES_BLOCK_SIZE;  // 1..8
  std::vector<uint8_t> buf(plaintext.size() + pad, static_cast<uint8_t>(pad));
  std::copy(plaintext.begin(), plaintext.end(), buf.begin());
  const des_ctx ctx = MakeContext(key);
  Block chain = iv;  // nettle advances the vector in place
  cbc_encrypt(&ctx, EncryptBlocks, DES_BLOCK_SIZE, chain.data(), buf.size(), buf.data(), buf.data());
  return buf;
}

std::optional<std::vector<uint8_t>> DesCbc::Decrypt(const Block& key, const Block& iv,
                                                    std::span<const uint8_t> ciphertext) {
  if (ciphertext.empty() || ciphertext.size() % DES_BLOCK_SIZE != 0) return std::nullopt;
  std::vector<uint8_t> buf(ciphertext.size());
  const des_ctx ctx = MakeContext(key);
  Block chain = iv;
  cbc_decrypt(&ctx, DecryptBlocks, DES_BLOCK_SIZE, chain.data(), buf.size(), buf.data(), ciphertext.data());
  const uint8_t pad = buf.back();
  if (pad == 0 || pad > DES_BLOCK_SIZE) return std::nullopt;
  for (size_t i = buf.size() - pad; i < buf.size(); ++i) {
    if (buf[i] != pad) return std::nullopt;
  }
  buf.resize(buf.size() - pad);
  return buf;
}

}  // namespace eng
