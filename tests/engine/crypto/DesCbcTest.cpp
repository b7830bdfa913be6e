/*
 * Checks DES in CBC mode against cipher texts stored as Base64 fixtures, then its padding rules
 * and the making of a key from text. Known answers are compared in both directions, so an error
 * shared by Encrypt and Decrypt can't cancel itself out. The padding tests decrypt one short
 * cipher block with altered vectors to produce each kind of ending.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/crypto/Base64.h"
#include "engine/crypto/DesCbc.h"

namespace {

// The expected cipher texts were made with the openssl command line, not with this code; the commands
// are in tests/fixtures/crypto/README.md.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(GS_FIXTURES_DIR) + "/crypto/" + name, std::ios::binary);
  // An EXPECT, because ASSERT needs a function that returns void. After a failure the caller gets
  // an empty text.
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Built before the tests run. The dereference needs a value, which a text of eight characters
// gives.
const eng::DesCbc::Block kKey = *eng::DesCbc::KeyFromText("GrStrk08");

struct KnownAnswer {
  const char* plain_file;  // nullptr for the empty text
  eng::DesCbc::Block key;
  eng::DesCbc::Block iv;
  const char* cipher_file;
};

TEST(DesCbcTest, MatchesIndependentlyProducedCipherTexts) {
  const eng::DesCbc::Block weak = {1, 1, 1, 1, 1, 1, 1, 1};
  // Here the vector differs from the key, so swapping the two arguments would show; in the other
  // rows they are equal.
  const eng::DesCbc::Block iv2 = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  const KnownAnswer cases[] = {
      {"des_plain.txt", kKey, kKey, "des_cipher.b64"},
      {nullptr, kKey, kKey, "des_empty.b64"},
      {"des_plain.txt", weak, iv2, "des_weakkey_cipher.b64"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> plain = c.plain_file ? Bytes(Fixture(c.plain_file)) : std::vector<uint8_t>{};
    const std::string expected = Fixture(c.cipher_file);
    const auto cipher = eng::DesCbc::Encrypt(c.key, c.iv, plain);
    EXPECT_EQ(cipher.size() % 8, 0u);
    // Strictly longer, since padding is added even to an empty text or a full last block.
    EXPECT_GT(cipher.size(), plain.size());
    // Compared whole, so the fixture must not end in a line break.
    EXPECT_EQ(eng::Base64::Encode(cipher), expected) << c.cipher_file;

    const auto decoded = eng::Base64::Decode(expected);
    ASSERT_TRUE(decoded.has_value());
    const auto back = eng::DesCbc::Decrypt(c.key, c.iv, *decoded);
    ASSERT_TRUE(back.has_value()) << c.cipher_file;
    EXPECT_EQ(*back, plain);
  }
}

TEST(DesCbcTest, PaddingAlwaysAddsOneToEightBytes) {
  for (size_t len = 0; len <= 17; ++len) {
    const std::vector<uint8_t> plain(len, 'a');
    const auto cipher = eng::DesCbc::Encrypt(kKey, kKey, plain);
    // Length 7 gives (0 + 1) * 8 = 8, but length 8 gives 16, because a full block is followed by a
    // block of padding.
    EXPECT_EQ(cipher.size(), (len / 8 + 1) * 8) << len;
    const auto back = eng::DesCbc::Decrypt(kKey, kKey, cipher);
    ASSERT_TRUE(back.has_value()) << len;
    EXPECT_EQ(*back, plain);
  }
}

TEST(DesCbcTest, RejectsBadLengthsAndPadding) {
  const auto cipher = eng::DesCbc::Encrypt(kKey, kKey, Bytes("seven b"));  // one block, pad 0x01
  ASSERT_EQ(cipher.size(), 8u);
  // Even an empty plain text encrypts to one block, so empty input is no valid cipher text.
  EXPECT_FALSE(eng::DesCbc::Decrypt(kKey, kKey, {}).has_value());
  EXPECT_FALSE(eng::DesCbc::Decrypt(kKey, kKey, std::span(cipher).first(7)).has_value());
  auto longer = cipher;
  longer.push_back(0);
  EXPECT_FALSE(eng::DesCbc::Decrypt(kKey, kKey, longer).has_value());

  // Flipping bits of the vector flips the same bits of the plain block, so the padding byte can be
  // steered to each bad form.
  auto padWith = [&](uint8_t last, uint8_t before) {
    eng::DesCbc::Block iv = kKey;
    // The plain block ends in 0x01. To get 0x09, the vector's byte changes by 0x01 ^ 0x09 = 0x08,
    // and 0x01 ^ 0x08 gives 0x09.
    iv[7] ^= static_cast<uint8_t>(0x01 ^ last);
    // Byte 6 is the final 'b' of the text; passing 'b' leaves it as it is.
    iv[6] ^= static_cast<uint8_t>('b' ^ before);
    return eng::DesCbc::Decrypt(kKey, iv, cipher);
  };
  EXPECT_TRUE(padWith(0x01, 'b').has_value());
  EXPECT_FALSE(padWith(0x00, 'b').has_value());  // zero is never a pad
  EXPECT_FALSE(padWith(0x09, 'b').has_value());  // longer than a block
  EXPECT_FALSE(padWith(0x02, 'b').has_value());  // pad bytes disagree
  EXPECT_TRUE(padWith(0x02, 0x02).has_value());  // a consistent two-byte pad is fine
}

TEST(DesCbcTest, WrongKeyDoesNotGiveThePlainTextBack) {
  const auto plain = Bytes(Fixture("des_plain.txt"));
  const auto cipher = eng::DesCbc::Encrypt(kKey, kKey, plain);
  const auto other = *eng::DesCbc::KeyFromText("GrStrk09");
  const auto back = eng::DesCbc::Decrypt(other, other, cipher);
  EXPECT_TRUE(!back.has_value() || *back != plain);
}

TEST(DesCbcTest, KeyFromTextNeedsExactlyEightCharacters) {
  // Texts of the wrong length are refused, neither filled up nor cut.
  EXPECT_FALSE(eng::DesCbc::KeyFromText("short").has_value());
  EXPECT_FALSE(eng::DesCbc::KeyFromText("ninechars").has_value());
  const auto k = eng::DesCbc::KeyFromText("ABCDEFGH");
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ((*k)[0], 'A');
  EXPECT_EQ((*k)[7], 'H');
}

}  // namespace
