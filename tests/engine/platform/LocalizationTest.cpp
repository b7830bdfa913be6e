/*
 * Checks that term tables are parsed from CSV text, that lookups follow the current language and
 * fall back to the term itself, and that the system language is read from the locale variables.
 * The table and language are static and the environment belongs to the process, so the fixture
 * restores them after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/platform/Localization.h"

namespace {

using eng::Localization;

class LocalizationTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Localization::ResetForTesting();
    for (const auto& [k, v] : mSavedEnv) {
      if (v)
        setenv(k.c_str(), v->c_str(), 1);
      else
        unsetenv(k.c_str());
    }
  }
  void SetEnv(const char* name, const char* value) {
    // Only the first call for a name saves its value; a later save would keep the test's own value
    // and restore that. A null value unsets the variable.
    if (!mSavedEnv.count(name)) {
      const char* old = std::getenv(name);
      mSavedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::map<std::string, std::optional<std::string>> mSavedEnv;
};

TEST_F(LocalizationTest, ShippedTableTranslatesTheLoadingTerm) {
  // Reads the real content file, so changing this term's English text there breaks the test.
  ASSERT_TRUE(Localization::LoadFile(std::string(GS_CONTENT_DIR) + "/loc/terms.csv"));
  ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
  EXPECT_EQ(Localization::Translate("load_main_ui"), "Loading…");
}

TEST_F(LocalizationTest, ParsesQuotedFieldsAndLineEndings) {
  // Covers a leading byte order mark, both line endings, a blank line, a row with too few columns
  // and a last row without a line break. A doubled quote inside a quoted field gives one quote,
  // while a quote inside an unquoted field is plain text.
  ASSERT_TRUE(
      Localization::LoadText("\xEF\xBB\xBFKey,English,Chinese\r\n"
                             "greet,\"Hello, commander\",你好\r\n"
                             "\n"
                             "quote,\"Say \"\"go\"\"\",\"\"\n"
                             "two_lines,\"first\nsecond\",x\n"
                             "short,Only English\n"
                             "plain\"mark,a\"b,c"));
  EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Chinese"}));
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
  EXPECT_EQ(Localization::Translate("greet"), "Hello, commander");
  EXPECT_EQ(Localization::Translate("quote"), "Say \"go\"");
  EXPECT_EQ(Localization::Translate("two_lines"), "first\nsecond");
  EXPECT_EQ(Localization::Translate("plain\"mark"), "a\"b");
  ASSERT_TRUE(Localization::SetCurrentLanguage("Chinese"));
  EXPECT_EQ(Localization::Translate("greet"), "你好");
  EXPECT_EQ(Localization::Translate("quote"), "quote");  // empty text: the term itself
  EXPECT_EQ(Localization::Translate("short"), "short");  // missing column
  EXPECT_EQ(Localization::Translate("unknown_term"), "unknown_term");
}

TEST_F(LocalizationTest, MalformedTablesKeepTheOldOne) {
  ASSERT_TRUE(Localization::LoadText("Key,English\nload_main_ui,Loading…\n"));
  // In order: no text, a header without a language, a quote never closed, and text after a closing
  // quote. The table loaded above must survive each failure.
  for (const char* bad :
       {"", "Key\nonly,keys\n", "Key,English\nx,\"never closed\n", "Key,English\nx,\"a\"b\n"})
    EXPECT_FALSE(Localization::LoadText(bad)) << bad;
  EXPECT_EQ(Localization::Translate("load_main_ui"), "Loading…");
  EXPECT_FALSE(Localization::LoadFile("/nonexistent/terms.csv"));
}

TEST_F(LocalizationTest, UnknownLanguageIsRefused) {
  ASSERT_TRUE(Localization::LoadText("Key,English,Chinese\na,A,甲\n"));
  EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
  EXPECT_EQ(Localization::CurrentLanguage(), "English");
  EXPECT_EQ(Localization::Translate("a"), "A");
}

TEST_F(LocalizationTest, SystemLanguageComesFromTheLocale) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* expected;
  };
  // Only the language part decides: territory, encoding and modifier make no difference, so zh_CN
  // and zh_TW both give Chinese. Unknown, neutral and unset locales give English.
  const Case cases[] = {
      {nullptr, "en_US.UTF-8", "English"},
      {nullptr, "zh_CN.UTF-8", "Chinese"},
      {nullptr, "zh_TW", "Chinese"},
      {nullptr, "ja_JP.UTF-8", "Japanese"},
      {nullptr, "de_DE@euro", "German"},
      {nullptr, "C", "English"},
      {nullptr, "POSIX", "English"},
      {nullptr, "xx_YY", "English"},
      {nullptr, nullptr, "English"},
      {"ko_KR.UTF-8", "en_US.UTF-8", "Korean"},  // LC_ALL wins
      {"", "zh_CN", "Chinese"},                  // an empty LC_ALL does not count
  };
  // In POSIX this variable ranks between LC_ALL and LANG, so a value from the machine running the
  // test could hide the LANG of each case.
  SetEnv("LC_MESSAGES", nullptr);
  for (const Case& c : cases) {
    SetEnv("LC_ALL", c.lcAll);
    SetEnv("LANG", c.lang);
    EXPECT_EQ(Localization::SystemLanguage(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
