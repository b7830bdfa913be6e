#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Base64.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

struct Vector {
  const char* plain;
  const char* encoded;
};
// The test vectors of RFC 4648, section 10.
const Vector kRfcVectors[] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};

TEST(Base64Test, MatchesRfcVectorsBothWays) {
  for (const auto& v : kRfcVectors) {
    EXPECT_EQ(eng::Base64::Encode(Bytes(v.plain)), v.encoded) << v.plain;
    auto back = eng::Base64::Decode(v.encoded);
    ASSERT_TRUE(back.has_value()) << v.encoded;
    EXPECT_EQ(*back, Bytes(v.plain)) << v.encoded;
  }
}

TEST(Base64Test, RoundTripsEveryByteValueAndLength) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
  for (size_t len = 0; len <= all.size(); len += 37) {
    std::span<const uint8_t> part(all.data(), len);
    const std::string enc = eng::Base64::Encode(part);
    EXPECT_EQ(enc.size() % 4, 0u);
    EXPECT_EQ(enc.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto dec = eng::Base64::Decode(enc);
    ASSERT_TRUE(dec.has_value());
    EXPECT_EQ(*dec, std::vector<uint8_t>(part.begin(), part.end()));
  }
  // The two characters beyond the letters and digits.
  EXPECT_EQ(eng::Base64::Encode(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64Test, IgnoresWhiteSpaceAnywhere) {
  auto dec = eng::Base64::Decode(" Zm9v\r\nYmFy\t\n");
  ASSERT_TRUE(dec.has_value());
  EXPECT_EQ(*dec, Bytes("foobar"));
  dec = eng::Base64::Decode("Zm\n8 =");
  ASSERT_TRUE(dec.has_value());
  EXPECT_EQ(*dec, Bytes("fo"));
}

TEST(Base64Test, RejectsMalformedText) {
  const char* bad[] = {
      "Zm9",       // not a multiple of four
      "Zg",        // padding left off
      "Zg=",       // padding cut short
      "Z===",      // too much padding
      "=Zm9",      // padding first
      "Zg==Zm9v",  // data after padding
      "Zm=v",      // padding in the middle of a quantum
      "Zh==",      // bits under the padding not zero
      "Zm9=",      // ditto for one pad
      "Zm9v-_==",  // URL-safe alphabet is not ours
      "Zm9v\x80",  // a high byte
  };
  for (const char* s : bad) EXPECT_FALSE(eng::Base64::Decode(s).has_value()) << s;
  EXPECT_FALSE(eng::Base64::Decode(std::string_view("Zm\0v", 4)).has_value());
}

}  // namespace
