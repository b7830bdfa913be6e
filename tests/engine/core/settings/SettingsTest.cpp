/*
 * Checks how eng::Settings loads a defaults file, merges an optional override file into it and
 * answers typed lookups by dotted path. Most tests write both files into a temporary directory
 * through LoadTexts, then look at the getters, LoadErrors and the captured log messages of level
 * Error and above. Others parse a text directly, or let the first getter call load from the
 * storage folders. Settings are static, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Settings::ResetForTesting();
    eng::Log::SetCaptureForTesting([this](eng::LogLevel l, std::string_view m) {
      if (l >= eng::LogLevel::Error) mLogged.emplace_back(m);
    });
  }
  void TearDown() override {
    eng::Log::SetCaptureForTesting({});
    eng::Settings::ResetForTesting();
  }
  // Creates the parent folders as well, so a name may hold a path such as "content/settings.json".
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = mTemp.path() / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Without overrides the second path names a file that is never created. The result is that of
  // LoadFiles, which depends on the defaults: a bad override still gives true.
  bool LoadTexts(const std::string& defaults, const std::optional<std::string>& overrides) {
    const fs::path d = Write("content/settings.json", defaults);
    const fs::path o = overrides ? Write("config/settings.json", *overrides) : mTemp.path() / "none.json";
    return eng::Settings::LoadFiles(d, o);
  }

  gs::test::TempDir mTemp;
  std::vector<std::string> mLogged;
};

TEST_F(SettingsTest, ShippedDefaultsHoldWhatTheGameNeeds) {
  ASSERT_TRUE(eng::Settings::LoadFiles(fs::path(GS_CONTENT_DIR) / "settings.json", mTemp.path() / "none"));
  // The override path doesn't exist, and that is not an error.
  EXPECT_TRUE(eng::Settings::LoadErrors().empty());
  const std::string key = eng::Settings::GetString("saveKey");
  // Eight characters is also the length DesCbc::KeyFromText asks for.
  ASSERT_EQ(key.size(), 8u);
  // The cast is needed because isalnum is undefined for negative values, and char may be signed.
  for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
  EXPECT_EQ(eng::Settings::GetString("version"), "0.1.0");
  EXPECT_EQ(eng::Settings::GetStringList("telemetry.addresses").size(), 3u);
  EXPECT_FALSE(eng::Settings::GetString("countryLookupUrl").empty());
  EXPECT_FALSE(eng::Settings::GetString("ads.appKey").empty());
  EXPECT_FALSE(eng::Settings::GetString("ads.rewardedUnitId").empty());
  EXPECT_FLOAT_EQ(eng::Settings::GetFloat("ads.fillRate"), 0.9f);
  EXPECT_FLOAT_EQ(eng::Settings::GetFloat("ads.failRate"), 0.05f);
  EXPECT_FLOAT_EQ(eng::Settings::GetFloat("ads.loadSeconds"), 2.0f);
  EXPECT_FALSE(eng::Settings::GetString("attribution.devKey").empty());
  EXPECT_FALSE(eng::Settings::GetString("attribution.appId").empty());
  EXPECT_EQ(eng::Settings::GetString("storeLink"), "market://details?id=com.gearstrike.game");
}

TEST_F(SettingsTest, OverridesMergeObjectsAndReplaceEverythingElse) {
  // Where both sides are objects they merge at any depth shown here: ads keeps appKey "A", takes
  // fillRate 0.25, and nested ends up with x = 1 and y = 2. Otherwise the override wins whole: the
  // list becomes just "c" without appending, a number may turn into an object, and an object into
  // a number. Keys that the defaults lack are added.
  ASSERT_TRUE(LoadTexts(R"({"ads": {"appKey": "A", "fillRate": 0.9, "nested": {"x": 1}},
                            "list": ["a", "b"], "scalar": 1, "obj": {"k": 1}, "version": "0.1.0"})",
                        R"({"ads": {"fillRate": 0.25, "nested": {"y": 2}}, "list": ["c"],
                            "scalar": {"now": "object"}, "obj": 5, "extra": true})"));
  EXPECT_TRUE(eng::Settings::LoadErrors().empty());
  EXPECT_EQ(eng::Settings::GetString("ads.appKey"), "A");
  EXPECT_FLOAT_EQ(eng::Settings::GetFloat("ads.fillRate"), 0.25f);
  EXPECT_EQ(eng::Settings::GetInt("ads.nested.x"), 1);
  EXPECT_EQ(eng::Settings::GetInt("ads.nested.y"), 2);
  EXPECT_EQ(eng::Settings::GetStringList("list"), std::vector<std::string>{"c"});
  EXPECT_EQ(eng::Settings::GetString("scalar.now"), "object");
  EXPECT_EQ(eng::Settings::GetInt("obj"), 5);
  EXPECT_TRUE(eng::Settings::GetBool("extra"));
  EXPECT_EQ(eng::Settings::GetString("version"), "0.1.0");
}

TEST_F(SettingsTest, ParseErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": ,\n}", 3},     {"{\"a\": 1", 1},
      {"{\n\n\n\n  \"a\": tru\n}", 5},          {"{\n  \"a\": \"unterminated\n}", 2},
      {"{\n  \"a\": 1,\n  \"b\": 1e999\n}", 3},  // overflow: reported apart from syntax errors
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::Settings::ParseText(c.text, "content/settings.json", &error).has_value());
    // rfind with position 0 tries a match at the start alone, so this tests for a prefix.
    EXPECT_EQ(error.rfind("content/settings.json:" + std::to_string(c.line) + ": ", 0), 0u) << error;
  }
  std::string error;
  // Valid JSON, but the top level must be an object. Here just the file name is expected in the
  // message, not a line.
  EXPECT_FALSE(eng::Settings::ParseText("[1, 2]", "s.json", &error).has_value());
  EXPECT_NE(error.find("s.json"), std::string::npos);
}

TEST_F(SettingsTest, BadOverrideIsReportedAndDefaultsStay) {
  const char* defaults = R"({"saveKey": "GrStrk08", "ads": {"fillRate": 0.9}})";
  // A trailing comma, a top level that is no object, an empty file and a number too large for a
  // double.
  for (const char* bad :
       {"{\n  \"ads\": {\"fillRate\": 0.1,}\n}", "[\"not an object\"]", "", "{\"n\": 1e999}"}) {
    // Starts each round without the errors of the one before, so that exactly one can be expected
    // below.
    eng::Settings::ResetForTesting();
    mLogged.clear();
    EXPECT_TRUE(LoadTexts(defaults, std::string(bad)));
    // The override is dropped as a whole, so none of its values may show through.
    EXPECT_EQ(eng::Settings::GetString("saveKey"), "GrStrk08") << bad;
    EXPECT_FLOAT_EQ(eng::Settings::GetFloat("ads.fillRate"), 0.9f) << bad;
    // Stops here if the list is empty, since the next line reads its first element.
    ASSERT_EQ(eng::Settings::LoadErrors().size(), 1u) << bad;
    EXPECT_NE(eng::Settings::LoadErrors()[0].find("config/settings.json"), std::string::npos);
    EXPECT_EQ(mLogged.size(), 1u);
  }
}

TEST_F(SettingsTest, MissingOrBadDefaultsFailTheLoad) {
  EXPECT_FALSE(eng::Settings::LoadFiles(mTemp.path() / "missing.json", mTemp.path() / "none.json"));
  // With nothing loaded, a getter gives its fallback.
  EXPECT_EQ(eng::Settings::GetString("saveKey", "fallback"), "fallback");
  EXPECT_FALSE(LoadTexts("{\"saveKey\": ", R"({"version": "9"})"));
  EXPECT_EQ(eng::Settings::GetString("version"), "9");  // the override alone is still applied
}

TEST_F(SettingsTest, GettersAreTyped) {
  ASSERT_TRUE(LoadTexts(R"({"s": "text", "i": 42, "neg": -3, "f": 1.5, "big": 3000000000, "b": false,
                            "mixed": ["a", 1, "b"], "o": {"deep": {"er": "x"}}})",
                        std::nullopt));
  EXPECT_EQ(eng::Settings::GetString("s"), "text");
  // A number isn't turned into text.
  EXPECT_EQ(eng::Settings::GetString("i", "d"), "d");
  EXPECT_EQ(eng::Settings::GetInt("i"), 42);
  EXPECT_EQ(eng::Settings::GetInt("neg"), -3);
  // 1.5 is not cut down to 1; the default comes back.
  EXPECT_EQ(eng::Settings::GetInt("f", -1), -1);
  // 3000000000 lies above the largest int, 2147483647, and gives the default instead of wrapping
  // round.
  EXPECT_EQ(eng::Settings::GetInt("big", -1), -1);  // out of range
  // Integers do convert to float, unlike in Prefs, where a stored integer read as a float gives
  // the default.
  EXPECT_FLOAT_EQ(eng::Settings::GetFloat("i"), 42.0f);
  EXPECT_FLOAT_EQ(eng::Settings::GetFloat("s", 2.5f), 2.5f);
  EXPECT_FALSE(eng::Settings::GetBool("b", true));
  EXPECT_TRUE(eng::Settings::GetBool("i", true));
  // Elements that aren't strings are left out and the rest keep their order.
  EXPECT_EQ(eng::Settings::GetStringList("mixed"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(eng::Settings::GetString("o.deep.er"), "x");
  // These cover empty path segments, steps below a value that is no object, and a name that
  // doesn't exist.
  for (const char* missing : {"", ".", "o.", ".o", "o..deep", "s.below", "o.deep.er.x", "nothing"})
    EXPECT_EQ(eng::Settings::GetString(missing, "none"), "none") << missing;
}

TEST_F(SettingsTest, SecretKeysAreRecognised) {
  // Case doesn't matter, as auth.TOKEN shows. "keys.url" is not secret although its first part
  // contains "key".
  const std::pair<const char*, bool> cases[] = {
      {"saveKey", true},
      {"ads.appKey", true},
      {"attribution.devKey", true},
      {"auth.TOKEN", true},
      {"clientSecret", true},
      {"api_key", true},
      {"ads.rewardedUnitId", false},
      {"attribution.appId", false},
      {"keys.url", false},
      {"version", false},
      {"storeLink", false},
  };
  for (const auto& [path, secret] : cases) EXPECT_EQ(eng::Settings::IsSecretKey(path), secret) << path;
}

TEST_F(SettingsTest, DescriptionMasksEverySecret) {
  // The secrets sit at the top level, in an object, below a secret name, inside an array and in
  // the override file, so masking has to reach each of these places.
  ASSERT_TRUE(LoadTexts(R"({"saveKey": "S3cr3tK1", "version": "0.1.0",
                            "ads": {"appKey": "APPKEYVALUE", "fillRate": 0.5},
                            "apiKeys": {"first": "NESTEDVALUE"},
                            "hosts": [{"url": "http://127.0.0.1/", "token": "TOKENVALUE"}]})",
                        R"({"attribution": {"devKey": "DEVKEYVALUE"}})"));
  const std::string d = eng::Settings::DescribeForLog();
  for (const char* secret : {"S3cr3tK1", "APPKEYVALUE", "NESTEDVALUE", "TOKENVALUE", "DEVKEYVALUE"})
    EXPECT_EQ(d.find(secret), std::string::npos) << secret << "\n" << d;
  // Looks for whole lines, so a secret must still be listed by name and not dropped. apiKeys is
  // masked as one entry and its members don't appear, while arrays are written out by index.
  for (const char* line : {"saveKey = ***\n", "ads.appKey = ***\n", "apiKeys = ***\n",
                           "hosts[0].token = ***\n", "attribution.devKey = ***\n", "version = \"0.1.0\"\n",
                           "ads.fillRate = 0.5\n", "hosts[0].url = \"http://127.0.0.1/\"\n"})
    EXPECT_NE(d.find(line), std::string::npos) << line << "\n" << d;
}

TEST_F(SettingsTest, LoadsFromStorageFoldersOnFirstUse) {
  Write("content/settings.json", R"({"version": "0.1.0", "storeLink": "market://x"})");
  // The override lies under "gearstrike" because the configuration folder is that name appended to
  // XDG_CONFIG_HOME.
  Write("cfg/gearstrike/settings.json", R"({"storeLink": "market://y"})");
  const std::string content = (mTemp.path() / "content").string();
  const std::string cfg = (mTemp.path() / "cfg").string();
  setenv("GEARSTRIKE_CONTENT_DIR", content.c_str(), 1);
  setenv("XDG_CONFIG_HOME", cfg.c_str(), 1);
  // SetUp has reset the settings, so this call is the first use and triggers the load, after both
  // variables are set.
  EXPECT_EQ(eng::Settings::GetString("storeLink"), "market://y");  // no Load call needed
  EXPECT_EQ(eng::Settings::GetString("version"), "0.1.0");
  // The folders vanish with the fixture, so later tests mustn't be pointed at them. The checks
  // above are EXPECTs, so a failed one still reaches these lines.
  unsetenv("GEARSTRIKE_CONTENT_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
