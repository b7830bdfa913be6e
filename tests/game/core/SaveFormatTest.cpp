/*
 * Holds the save format to fixed bytes as well as to round trips. A tree becomes JSON text, the
 * text is encrypted and written as Base64, and a byte order mark goes in front; decoding runs the
 * same path backwards. Fixture files and cipher vectors pin the bytes, so an encoder and a decoder
 * that changed together would still be caught. A table of broken inputs then disturbs that path at
 * different stages and expects SaveDecodeError.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/DesCbc.h"
#include "game/core/SaveFormat.h"

using namespace gs;

namespace {

// Dereferenced during static initialisation, before a test runs, so the literal must stay exactly
// eight bytes long: MakeKey gives nothing for other lengths.
const SaveKey kFixtureKey = *SaveFormat::MakeKey("Fixture8");

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as "", which is why
// callers check for content or count lines.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(GS_FIXTURES_DIR) + "/save/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The tree that tests/fixtures/save/tree.json describes.
DataItem FixtureTree() {
  DataItem account("Account", "", "");
  account.mIsDataGroup = true;
  account.mItemList.emplace_back("Money", "50", "");
  account.mItemList.emplace_back("Country", "C\xC3\xB4te d'Ivoire", "note");
  // A reference to the element inside the list, so the flag and the cell set through it become
  // part of the returned tree.
  DataItem& grid = account.mItemList.emplace_back("Grid", "", "");
  grid.mIsDataGroup = true;
  grid.mItemList.emplace_back("Cell104", "101", "");
  return account;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  // A lone "-" stands for the empty text, because reading with >> skips white space and could not
  // deliver an empty field.
  if (hex == "-") return out;
  // Two digits make one byte, so "4a6f" gives 0x4a and 0x6f; an odd digit at the end is dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Encrypts a plain text the way a save would be, for texts the encoder would never write.
std::string CipherOf(const std::string& plain, const SaveKey& key = kFixtureKey) {
  return "\xEF\xBB\xBF" + SaveFormat::Encrypt(plain, key);
}

}  // namespace

TEST(SaveFormat, FixtureFileDecodesToTheTreeAndEncodesToTheSameBytes) {
  const std::string file = ReadFixture("Account.compact.dat");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(SaveFormat::DecodeFile(file, kFixtureKey), FixtureTree());
  EXPECT_EQ(SaveFormat::ToJsonText(FixtureTree()), ReadFixture("tree.compact.json"));
  // Comparing whole files works only while encoding is deterministic: the same tree and key must
  // give the same bytes.
  EXPECT_EQ(SaveFormat::EncodeFile(FixtureTree(), kFixtureKey), file);
}

TEST(SaveFormat, IndentedSaveOfAnEarlierVersionStillLoads) {
  EXPECT_EQ(SaveFormat::DecodeFile(ReadFixture("Account.dat"), kFixtureKey), FixtureTree());
  EXPECT_EQ(SaveFormat::FromJsonText(ReadFixture("tree.json")), FixtureTree());
}

TEST(SaveFormat, CipherMatchesIndependentVectors) {
  std::istringstream lines(ReadFixture("cipher_vectors.txt"));
  std::string hex, base64;
  int count = 0;
  while (lines >> hex >> base64) {
    const std::string plain = Unhex(hex);
    EXPECT_EQ(SaveFormat::Encrypt(plain, kFixtureKey), base64) << hex;
    EXPECT_EQ(SaveFormat::Decrypt(base64, kFixtureKey), plain) << hex;
    ++count;
  }
  // Without this, a missing or empty vector file would skip the loop and pass.
  EXPECT_GE(count, 2);
}

TEST(SaveFormat, FileIsBomThenBase64OfWholeBlocks) {
  DataItem big("Account", "", "");
  big.mIsDataGroup = true;
  // Value lengths from 0 to 39 add variety to the text that gets cut into blocks.
  for (int i = 0; i < 40; ++i) big.mItemList.emplace_back("K" + std::to_string(i), std::string(i, 'x'), "");
  const std::vector<DataItem> trees{DataItem(), DataItem("a", "", ""), FixtureTree(), big};
  for (const DataItem& tree : trees) {
    const std::string file = SaveFormat::EncodeFile(tree, kFixtureKey);
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    const std::string body = file.substr(3);
    EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto cipher = eng::Base64::Decode(body);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size() % 8, 0u);
    // Strictly greater, because padding is added even when the text already fills its blocks: 16
    // bytes of text need at least 24 of cipher.
    EXPECT_GT(cipher->size(), SaveFormat::ToJsonText(tree).size());
    EXPECT_EQ(SaveFormat::DecodeFile(file, kFixtureKey), tree);
  }
  auto empty = eng::Base64::Decode(SaveFormat::Encrypt("", kFixtureKey));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 8u);  // an empty text still gives one block of padding
}

TEST(SaveFormat, ReaderAcceptsWhiteSpaceMissingBomMissingAndUnknownMembers) {
  const std::string file = ReadFixture("Account.dat");
  std::string spaced;  // no BOM, and white space of every kind between the characters
  // Starts behind the three BOM bytes. Index 7 is odd and adds a line break, index 14 is even and
  // adds a blank and a tab.
  for (size_t i = 3; i < file.size(); ++i) {
    spaced += file[i];
    if (i % 7 == 0) spaced += (i % 2) ? "\r\n" : " \t";
  }
  EXPECT_EQ(SaveFormat::DecodeFile(spaced, kFixtureKey), FixtureTree());

  // Members left out take the defaults of an empty item, and the unknown "extra" and "other" are
  // skipped whatever their type.
  const DataItem partial = SaveFormat::DecodeFile(
      CipherOf(R"({"mKey":"Account","mItemList":[{"mKey":"Money","mValue":"7","extra":[1,2]}],"other":{}})"),
      kFixtureKey);
  EXPECT_EQ(partial.mKey, "Account");
  EXPECT_FALSE(partial.mIsDataGroup);
  EXPECT_EQ(partial.mValue, "");
  ASSERT_EQ(partial.mItemList.size(), 1u);
  EXPECT_EQ(partial.mItemList.front().mValue, "7");
  EXPECT_TRUE(partial.mItemList.front().mItemList.empty());
}

TEST(SaveFormat, UndecodableInputRaises) {
  const std::string good = ReadFixture("Account.dat");
  std::string deep = R"({"mKey":"a","mItemList":[)";
  // Opens and closes the same number of levels, so the text is well-formed JSON and only its
  // depth, beyond kMaxDepth, can be refused.
  for (int i = 0; i < SaveFormat::kMaxDepth + 2; ++i) deep += R"({"mItemList":[)";
  for (int i = 0; i < SaveFormat::kMaxDepth + 2; ++i) deep += "]}";
  deep += "]}";
  std::string flipped = good;
  // Choosing between two letters guarantees a real change while staying inside the Base64
  // alphabet.
  flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
  std::string bad_padding_bits = SaveFormat::Encrypt("{}", kFixtureKey);  // "OIxnp1f4N3M="
  // Eight bytes leave the last character before "=" with four data bits and two spare ones. M is
  // 12, binary 001100, and N is 13, 001101, so just a spare bit differs.
  bad_padding_bits[bad_padding_bits.size() - 2] = 'N';                    // non-zero bits under "="
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty file", ""},
      {"only the BOM", "\xEF\xBB\xBF"},
      {"truncated to half", good.substr(0, good.size() / 2)},
      {"truncated by one block", good.substr(0, good.size() - 12)},
      {"one character changed", flipped},
      {"character outside the alphabet", good.substr(0, 20) + "*" + good.substr(21)},
      {"missing padding", good.substr(0, good.size() - 1)},
      {"bits under the padding", bad_padding_bits},
      {"not whole blocks", eng::Base64::Encode(std::vector<uint8_t>(12, 1))},
      {"wrong key", "\xEF\xBB\xBF" + SaveFormat::Encrypt("{}", *SaveFormat::MakeKey("OtherKey"))},
      {"not UTF-8", CipherOf("{\"mKey\":\"\xC3\x28\"}")},
      {"UTF-8 surrogate", CipherOf("{\"mKey\":\"\xED\xA0\x80\"}")},
      {"not JSON", CipherOf("not json")},
      {"JSON cut short", CipherOf(R"({"mKey":"Account","mItemList":[)")},
      {"root is an array", CipherOf("[]")},
      {"key is a number", CipherOf(R"({"mKey":5})")},
      {"group flag is a string", CipherOf(R"({"mIsDataGroup":"true"})")},
      {"child is a string", CipherOf(R"({"mItemList":["x"]})")},
      {"nested too deeply", CipherOf(deep)},
  };
  // Failures of all stages must arrive as this one type, since callers such as
  // SaveStoreTest::MoneyIn catch nothing else.
  for (const auto& c : cases) {
    EXPECT_THROW(SaveFormat::DecodeFile(c.file, kFixtureKey), SaveDecodeError) << c.what;
  }
}

TEST(SaveFormat, Utf8Validation) {
  // The refused rows cover a cut sequence, a stray continuation byte, overlong forms (C0 AF would
  // be "/"), a surrogate, F4 90 80 80, which would be 0x110000 and so above the last code point
  // 0x10FFFF, and a five-byte form.
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xC3\xB4", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},
      {"\x80", false},
      {"\xC0\xAF", false},
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xF4\x90\x80\x80", false},
      {"\xF8\x88\x80\x80\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveFormat::IsValidUtf8(c.text), c.valid) << c.text;
}

// The save text is written straight from the tree; it must be byte for byte what the JSON library
// writes for the same node (files of both kinds are in players' folders), and read back the same.
TEST(SaveFormat, TextOfEveryKindOfStringIsTheLibrarysAndReadsBack) {
  // The row of control characters passes its length, 4, because a string built from the bare
  // literal would end at the leading zero byte.
  const std::string texts[] = {
      "",
      "plain 123,456:789",
      "quote \" backslash \\ slash /",
      "\b\f\n\r\t",
      std::string("\x00\x01\x1f\x7f", 4),
      "C\xC3\xB4te \xE2\x82\xAC \xF0\x9F\x98\x80",
      "cut \xC3",        // not UTF-8: mended
      "lone \x80 byte",  // not UTF-8: mended
      "surrogate \xED\xA0\x80",
  };
  for (const std::string& t : texts) {
    DataItem node("Key " + t, t, t);
    node.mIsDataGroup = !t.empty();
    node.mItemList.emplace_back(t, "1", "");
    // The ordered variant writes members in the order they are assigned, so these lines also fix
    // the member order of the save text.
    nlohmann::ordered_json j;
    j["mKey"] = node.mKey;
    j["mIsDataGroup"] = node.mIsDataGroup;
    j["mValue"] = node.mValue;
    j["mInfo"] = node.mInfo;
    nlohmann::ordered_json child;
    child["mKey"] = t;
    child["mIsDataGroup"] = false;
    child["mValue"] = "1";
    child["mInfo"] = "";
    child["mItemList"] = nlohmann::ordered_json::array();
    j["mItemList"] = nlohmann::ordered_json::array({child});
    const std::string text = SaveFormat::ToJsonText(node);
    // The arguments ask for no indentation, leave non-ASCII characters unescaped and replace
    // invalid UTF-8 where the default would throw.
    EXPECT_EQ(text, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) << t;
    const DataItem back = SaveFormat::FromJsonText(text);
    // Mended text differs from what went in, so equality is asked only of valid strings; the
    // others must at least come back valid.
    if (SaveFormat::IsValidUtf8(t)) {
      EXPECT_EQ(back, node) << t;
    }
    EXPECT_TRUE(SaveFormat::IsValidUtf8(back.mValue)) << t;
  }
}

TEST(SaveFormat, KeyIsExactlyEightBytes) {
  EXPECT_FALSE(SaveFormat::MakeKey(""));
  EXPECT_FALSE(SaveFormat::MakeKey("Seven77"));
  EXPECT_FALSE(SaveFormat::MakeKey("NineChars"));
  ASSERT_TRUE(SaveFormat::MakeKey("Fixture8"));
  EXPECT_EQ((*SaveFormat::MakeKey("Fixture8"))[0], 'F');
}
