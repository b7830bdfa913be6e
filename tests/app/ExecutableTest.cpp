// The gearstrike executable as a player or a script runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/settings/Settings.h"
#include "game/core/DataItem.h"
#include "game/core/SaveFormat.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace {
using gs::test::ExeRun;

// Puts env in front of the executable's path, where a shell reads text such as XDG_CONFIG_HOME=/x
// as a setting for this one process only. The test's own environment stays as it is.
ExeRun Gearstrike(const std::string& args, const std::string& env = "") {
  return gs::test::RunProgram((env.empty() ? "" : env + " ") + std::string(GS_GEARSTRIKE_EXE) + " " + args);
}

// Looks at the direct children only and returns the first whose key matches, or null. The pointer
// leads into the group's own list, so it holds only while that group lives and its list is
// unchanged.
const gs::DataItem* Child(const gs::DataItem& group, const std::string& key) {
  for (const auto& c : group.mItemList)
    if (c.mKey == key) return &c;
  return nullptr;
}
}  // namespace

TEST(Executable, HeadlessFramesLeaveASaveThatDecodesToANewAccount) {
  gs::test::TempDir dir;
  // An empty data folder makes this a first start: there is no account to load, so what is read
  // below was made by this run.
  const ExeRun r = Gearstrike("--headless --frames 60 --data-dir " + dir.path().string());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto bytes = eng::ReadFile(dir.path() / "Save" / "Account.dat");
  ASSERT_TRUE(bytes.has_value());
  // The key comes from the settings as this test process sees them, so decoding works only while
  // the game it starts resolves saveKey to the same text.
  const auto key = gs::SaveFormat::MakeKey(eng::Settings::GetString("saveKey", ""));
  ASSERT_TRUE(key.has_value());
  const gs::DataItem account = gs::SaveFormat::DecodeFile(*bytes, *key);
  EXPECT_EQ(account.mKey, "Account");
  struct Want {
    const char* key;
    const char* value;
  };
  // A new account, plus what the first start of the main screen hands out: the start bonus of
  // 10000 coins and the weekly six-star team.
  for (const Want& w :
       {Want{"Level", "1"}, Want{"Money", "10000"}, Want{"UnLockTeam", "101"}, Want{"CurrentChapter", "01"},
        Want{"Chapter01Level", "1"}, Want{"BGMOn", "True"}, Want{"BugTeamNumber", "0"}}) {
    // A missing key ends the test here, before the pointer is used; a wrong value is only noted,
    // so the remaining keys are still compared.
    const gs::DataItem* item = Child(account, w.key);
    ASSERT_NE(item, nullptr) << w.key;
    EXPECT_EQ(item->mValue, w.value) << w.key;
  }
  // 14 digits of the creation moment and 16 random characters: 14 + 16 = 30.
  EXPECT_EQ(Child(account, "ID")->mValue.size(), 30u);
  const std::string grid = Child(account, "RobotTeamGrid")->mValue;
  // Only pieces of the grid are looked for, so other cells may change freely. The closing comma
  // keeps a longer number such as 1040 from passing as 104.
  EXPECT_NE(grid.find("101:104,"), std::string::npos) << grid;
  EXPECT_NE(grid.find("106:"), std::string::npos) << grid;
  // The log is switched off at start-up, and the key never reaches the output.
  EXPECT_EQ(r.out.find(eng::Settings::GetString("saveKey", "")), std::string::npos);
  EXPECT_EQ(r.out.find("[info]"), std::string::npos) << r.out;
}

// A player's settings file with a fault is reported at start; one without a usable save key stops
// the game before it plays or writes anything.
TEST(Executable, SettingsFaultsAreReportedAndNoSaveKeyStopsTheStart) {
  struct Case {
    const char* text;
    int code;
    const char* says;
  };
  // The first text is broken JSON, yet the run goes on and saves. The other two parse well but
  // give no usable key: "short" has five characters, and 12345678 has eight digits but is a
  // number, not a string.
  const Case cases[] = {
      {"{\n  \"ads\": {,\n}", 0, "gearstrike: settings: "},
      {"{\"saveKey\": \"short\"}", 1, "the saveKey setting is missing or not eight characters"},
      {"{\"saveKey\": 12345678}", 1, "the saveKey setting is missing or not eight characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // New folders for each case: a Save folder left by the case that runs would otherwise be found
    // by the two that must not write.
    gs::test::TempDir config, data;
    std::filesystem::create_directories(config.path() / "gearstrike");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // game starts.
    std::ofstream(config.path() / "gearstrike" / "settings.json") << c.text;
    const ExeRun r = Gearstrike("--headless --frames 30 --data-dir " + data.path().string(),
                                "XDG_CONFIG_HOME=" + config.path().string());
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // The stray comma stands on the second line of the text, and the report must point there; the
    // column is left open.
    if (c.code == 0) {
      EXPECT_NE(r.out.find("settings.json:2:"), std::string::npos) << r.out;
    }
    // One comparison checks both ways: a run that goes on must have made the folder, and a refused
    // one must not.
    EXPECT_EQ(std::filesystem::exists(data.path() / "Save"), c.code == 0);
  }
}

// Saves that cannot be written (here Save/ is a file) are reported once and fail the bot's run.
TEST(Executable, AutoplayWhoseSavesFailedExitsNonZero) {
  gs::test::TempDir data;
  std::ofstream(data.path() / "Save") << "not a folder";
  const ExeRun r = Gearstrike("--autoplay 1 --data-dir " + data.path().string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("save(s) failed"), std::string::npos) << r.out;
  size_t reports = 0;
  // Counts the reports by searching again from one character past the last hit; a single find
  // would show only that there is at least one.
  for (size_t at = r.out.find("save failed, the previous save is kept"); at != std::string::npos;
       at = r.out.find("save failed, the previous save is kept", at + 1))
    ++reports;
  EXPECT_EQ(reports, 1u) << r.out;
}

// Starting both from one shell line makes it likely that the two accounts are created within the
// same second, the case in which only the random part can tell them apart.
TEST(Executable, TwoFreshInstallsStartedTogetherGetTheirOwnAccountID) {
  gs::test::TempDir a, b;
  const std::string exe = GS_GEARSTRIKE_EXE;
  // Each & sends a game to the background, and wait holds the shell until both have ended, so both
  // saves are finished before they are read. A bare wait returns 0 whatever the games returned; a
  // run that left no save shows at the reads below.
  const std::string script = "'" + exe + "' --headless --frames 30 --data-dir '" + a.path().string() +
                             "' & '" + exe + "' --headless --frames 30 --data-dir '" + b.path().string() +
                             "' & wait";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const auto key = gs::SaveFormat::MakeKey(eng::Settings::GetString("saveKey", ""));
  ASSERT_TRUE(key.has_value());
  std::string ids[2];
  for (int i = 0; i < 2; ++i) {
    const auto bytes = eng::ReadFile((i ? b : a).path() / "Save" / "Account.dat");
    ASSERT_TRUE(bytes.has_value());
    const gs::DataItem account = gs::SaveFormat::DecodeFile(*bytes, *key);
    const gs::DataItem* id = Child(account, "ID");
    ASSERT_NE(id, nullptr);
    ids[i] = id->mValue;
    // With the length right, substr(14) below takes exactly the 16 random characters.
    EXPECT_EQ(ids[i].size(), 30u);
  }
  // The 14 digits of the creation moment may match; the 16 random characters do not.
  EXPECT_NE(ids[0].substr(14), ids[1].substr(14));
}

// An unknown option exits with 2, which a script can tell from the 1 of a start the game refuses.
// Asking for the version or the help is no error and exits with 0.
TEST(Executable, CommandLineErrorsAndInformation) {
  const ExeRun bad = Gearstrike("--no-such-option");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("--no-such-option"), std::string::npos);
  const ExeRun version = Gearstrike("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_NE(version.out.find("gearstrike"), std::string::npos);
  const ExeRun help = Gearstrike("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
}

TEST(Executable, VerboseKeepsTheLogOnWithoutShowingTheKey) {
  gs::test::TempDir dir;
  const ExeRun r = Gearstrike("--headless --frames 30 --verbose --data-dir " + dir.path().string());
  ASSERT_EQ(r.code, 0) << r.out;
  // The word is spelled as the game logs it; correcting it here alone would fail the test.
  EXPECT_NE(r.out.find("PrepaireBattle"), std::string::npos);
  EXPECT_EQ(r.out.find(eng::Settings::GetString("saveKey", "")), std::string::npos);
}

// Broken shipped content stops the game before it plays: exit code 1, a message naming the file
// and line, and the player's save exactly as it was.
TEST(Executable, BrokenContentStopsWithFileAndLineAndKeepsTheSave) {
  struct Case {
    const char* file;
    // 1-based line to break; 0: the first line holding `at`, or the whole file when `at` is
    // empty; below 0: only that many lines kept
    int line;
    const char* with;  // what that line (or the file) becomes
    const char* says;  // part of the message
    const char* at = "";
  };
  const Case cases[] = {
      {"layouts/formations.json", 5, "  \"roster\": {,", "layouts/formations.json:5:"},
      {"layouts/formations.json", 56, "      \"chapter\": 10e1010e0,", "layouts/formations.json:56:"},
      {"layouts/formations.json", 54, "  \"formationz\": {",
       "layouts/formations.json:1: there is no \"formations\" object"},
      {"layouts/formations.json", 62, "      \"teams\": {\"id\": 101}",
       "layouts/formations.json:62: the teams of \"C1_Line_S1\""},
      {"layouts/formations.json", 117, "        \"title\": \"Metalon\",",
       "formations.json:116: the boss of \"C1_Boss_Metalon\" has no name"},
      {"tables/unit.csv", 2, "102,soldier,2,1O0,10,1", "tables/unit.csv:2: field 4 (health) is not a number"},
      {"layouts/formations.json", 0, "\"class\": \"BossToad\",",
       "layouts/formations.json: boss \"ToonLizard\": unknown class \"BossToad\"",
       "\"class\": \"BossToonLizard\""},
      {"layouts/formations.json", 0, "\"name\": \"Metalonn\",", "boss \"Metalonn\" of formation",
       "\"name\": \"Metalon\""},
      {"tables/unit.csv", 0, "", "tables/unit.csv:1: the table has no units"},
      {"tables/chapter.csv", 0, "", "tables/chapter.csv:1: chapter 01 has no row"},
      {"tables/level_02.csv", 0, "", "tables/level_02.csv:1: the table has no levels"},
      {"tables/level_03.csv", -40, "", "tables/level_03.csv:41: the table ends after 40 levels"},
      {"tables/level_01.csv", 3, "3,Grass_01,C1_Nowhere,0,",
       "tables/level_01.csv:3: formation \"C1_Nowhere\""},
      {"tables/level_01.csv", 2, "2,Nowhere_01,C1_Column_S1,0,",
       "tables/level_01.csv:2: stage \"Nowhere_01\""},
      {"tables/level_01.csv", 10, "10,Grass_01,C1_Boss_Metalon,10,",
       "tables/level_01.csv:10: formation \"C1_Boss_Metalon\" has a boss"},
  };
  gs::test::TempDir data;
  const std::string data_arg = " --data-dir " + data.path().string();
  // A run with the shipped content first makes a good save. All the broken runs share its data
  // folder, so the byte comparison at the end of each case shows whether a refused start touched
  // it.
  ASSERT_EQ(Gearstrike("--headless --frames 30" + data_arg).code, 0);
  const auto save_path = data.path() / "Save" / "Account.dat";
  const auto save_before = eng::ReadFile(save_path);
  ASSERT_TRUE(save_before.has_value());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case breaks its own copy, so faults do not add up and the shipped content is never
    // changed.
    gs::test::TempDir content;
    std::filesystem::copy(
        eng::StoragePaths::ContentDir(), content.path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const auto target = content.path() / c.file;
    std::ifstream in(target);
    std::stringstream broken;
    std::string line;
    bool found = false;
    const bool whole = c.line == 0 && *c.at == '\0';
    for (int n = 1; !whole && std::getline(in, line) && (c.line >= 0 || n <= -c.line); ++n) {
      // A line number decides alone when there is one; otherwise only the first line holding the
      // text is replaced, and later matches stay.
      const bool here = c.line ? n == c.line : !found && line.find(c.at) != std::string::npos;
      found = found || here;
      broken << (here ? std::string(c.with) : line) << "\n";
    }
    if (whole) broken << c.with;
    // If the shipped file no longer holds the searched text, the copy would be unbroken. Stopping
    // here names that text instead of leaving a puzzling exit code.
    ASSERT_TRUE(c.line || whole || found) << c.at;
    in.close();
    std::ofstream(target) << broken.str();

    const ExeRun run =
        Gearstrike("--headless --frames 30" + data_arg, "GEARSTRIKE_CONTENT_DIR=" + content.path().string());
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    // Both sides are optionals and save_before holds a value, so a deleted save fails here as well
    // as a changed one.
    EXPECT_EQ(eng::ReadFile(save_path), save_before);
  }
}
