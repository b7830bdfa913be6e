/*
 * Checks that eng::Prefs keeps typed values in prefs.json across restarts, and how it treats
 * damaged files, values it refuses and a folder it can't write. The fixture points the data folder
 * at a temporary directory and collects log messages of level Warn and above, so a test can
 * compare the getters, the file on disk and the reported problems. ResetForTesting plays the part
 * of a restart: what a getter returns after it must have come from the file. Prefs, Log and
 * StoragePaths hold static state, so SetUp prepares them and TearDown undoes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/io/FileSystemOps.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // The folder is set before Prefs is reset, so that the next load reads from the temporary
  // directory.
  void SetUp() override {
    eng::StoragePaths::SetDataDirOverride(mTemp.path());
    eng::Prefs::ResetForTesting();
    eng::Log::SetCaptureForTesting([this](eng::LogLevel l, std::string_view m) {
      // emplace_back copies the view into a string, so the text stays valid after the callback
      // returns.
      if (l >= eng::LogLevel::Warn) mProblems.emplace_back(m);
    });
  }
  void TearDown() override {
    // The capture lambda holds this fixture's pointer, so it has to go before the fixture is
    // destroyed.
    eng::Log::SetCaptureForTesting({});
    eng::Prefs::ResetForTesting();
    eng::StoragePaths::ResetForTesting();
  }
  fs::path File() const { return mTemp.path() / "prefs.json"; }
  // The temporary stream closes at the end of the statement, so the text is on file before Prefs
  // reads it.
  void PutFile(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }

  gs::test::TempDir mTemp;
  std::vector<std::string> mProblems;
};

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
  eng::Prefs::SetString("Today", "20240131");
  eng::Prefs::SetInt("StartUp", 3);
  // This is the smallest int. It is written as a subtraction because 2147483648 doesn't fit an int
  // literal, so a minus sign in front of it would not give an int.
  eng::Prefs::SetInt("Negative", -2147483647 - 1);
  eng::Prefs::SetFloat("Volume", 0.1f);
  eng::Prefs::SetString("End_12", "1");
  eng::Prefs::SetString("Unicode", "Loading… 加载");

  // Every Set wrote the file already: read it the way a fresh start would.
  const nlohmann::json j = nlohmann::json::parse(gs::test::ReadFileText(File()));
  EXPECT_TRUE(j.at("Today").is_string());
  EXPECT_TRUE(j.at("StartUp").is_number_integer());
  EXPECT_TRUE(j.at("Volume").is_number_float());

  eng::Prefs::ResetForTesting();
  EXPECT_EQ(eng::Prefs::GetString("Today"), "20240131");
  EXPECT_EQ(eng::Prefs::GetInt("StartUp"), 3);
  EXPECT_EQ(eng::Prefs::GetInt("Negative"), -2147483647 - 1);
  // The comparison is exact: 0.1f has no exact binary form, so this holds only if the file carries
  // enough digits to give the same float back.
  EXPECT_EQ(eng::Prefs::GetFloat("Volume"), 0.1f);
  EXPECT_EQ(eng::Prefs::GetString("Unicode"), "Loading… 加载");
  EXPECT_TRUE(mProblems.empty());
}

TEST_F(PrefsTest, GettersAreTypedAndFallBackToDefaults) {
  EXPECT_EQ(eng::Prefs::GetString("Today"), "");
  EXPECT_EQ(eng::Prefs::GetInt("StartUp"), 0);
  EXPECT_EQ(eng::Prefs::GetInt("StartUp", 7), 7);
  eng::Prefs::SetString("Synthesis", "5");
  EXPECT_EQ(eng::Prefs::GetInt("Synthesis", -1), -1);  // a text is not an integer
  eng::Prefs::SetInt("Count", 2);
  // An integer isn't widened to a float either: the stored 2 is passed over and the default 9.5
  // comes back.
  EXPECT_EQ(eng::Prefs::GetFloat("Count", 9.5f), 9.5f);
  EXPECT_EQ(eng::Prefs::GetString("Count", "none"), "none");
  eng::Prefs::SetString("Count", "two");  // a new type replaces the old
  EXPECT_EQ(eng::Prefs::GetString("Count"), "two");
  EXPECT_EQ(eng::Prefs::GetInt("Count", -1), -1);
}

TEST_F(PrefsTest, DeletionsAreWrittenToo) {
  eng::Prefs::SetInt("a", 1);
  eng::Prefs::SetInt("b", 2);
  eng::Prefs::DeleteKey("a");
  eng::Prefs::ResetForTesting();
  EXPECT_FALSE(eng::Prefs::HasKey("a"));
  EXPECT_TRUE(eng::Prefs::HasKey("b"));
  eng::Prefs::DeleteAll();
  eng::Prefs::ResetForTesting();
  EXPECT_FALSE(eng::Prefs::HasKey("b"));
  // DeleteAll leaves a file without the keys rather than removing the file.
  EXPECT_TRUE(fs::exists(File()));
}

// Every write waits for the disk: the changes of one frame are one write at its end, and none of
// them is lost; outside a frame each change is written at once.
TEST_F(PrefsTest, AFramesChangesAreOneWriteAtItsEnd) {
  // Counts the syncs but still passes them on, so the writes really happen.
  struct SyncCounter : eng::FileSystemOps {
    int syncs = 0;
    int Fsync(int fd) override {
      ++syncs;
      return eng::FileSystemOps::Fsync(fd);
    }
  } ops;
  // Makes three changes per frame. The read in Update must see the value of the frame before, so
  // StartUp goes 0, 1, 2 over two frames.
  struct Setter : eng::Component {
    void Update() override {
      eng::Prefs::SetInt("StartUp", eng::Prefs::GetInt("StartUp") + 1);
      eng::Prefs::SetString("Today", "20240131");
      eng::Prefs::DeleteKey("Old");
    }
  };
  gs::test::TestWorld world;
  eng::Prefs::SetString("Old", "x");
  // Installed after "Old" is stored, so that write stays out of the count.
  eng::SetFileSystemOpsForTesting(&ops);
  eng::GameObject::Create("setter")->AddComponent<Setter>();
  world.Frames(2);
  // Two frames with two syncs each give 4 / 2 = 2. The division drops a remainder, but it isn't
  // lost: with 5 syncs in the frames, the odd one would end up in the count for outside and fail
  // the check there.
  const int per_frame = ops.syncs / 2;
  eng::Prefs::SetInt("Outside", 1);
  eng::Prefs::SetInt("Outside", 2);
  const int outside = ops.syncs - 2 * per_frame;
  // ops is a local object, so the pointer to it is taken back before the test ends.
  eng::SetFileSystemOpsForTesting(nullptr);
  EXPECT_EQ(per_frame, 2);  // the file and its folder, once
  EXPECT_EQ(outside, 2 * per_frame);
  // The world has a data folder of its own, so the file is looked for there and not through
  // File().
  const nlohmann::json j = nlohmann::json::parse(gs::test::ReadFileText(world.dataDir() / "prefs.json"));
  EXPECT_EQ(j.at("StartUp"), 2);
  EXPECT_EQ(j.at("Today"), "20240131");
  EXPECT_EQ(j.at("Outside"), 2);
  EXPECT_FALSE(j.contains("Old"));
}

TEST_F(PrefsTest, AcceptsOnlyFilesItCanReadWhole) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // One unacceptable value refuses the whole text, even if it is well-formed JSON. Integers must
  // fit 32 bits: 2147483647 and -2147483648 pass, and one step beyond either end fails.
  const Case cases[] = {
      {R"({"StartUp": 3, "Today": "20240101", "Volume": 0.5})", true},
      {"\xEF\xBB\xBF{\"a\": 1}", true},  // an editor's byte-order mark
      {"{}", true},
      {R"({"a": 2147483647, "b": -2147483648})", true},
      {"", false},
      {"not json", false},
      {R"({"a": 1)", false},
      {"[1, 2]", false},
      {R"("text")", false},
      {R"({"a": null})", false},
      {R"({"a": true})", false},
      {R"({"a": [1]})", false},
      {R"({"a": {"b": 1}})", false},
      {R"({"a": 2147483648})", false},
      {R"({"a": -2147483649})", false},
      {R"({"a": 1e39})", false},     // beyond a float
      {"{\"a\": \"\xFF\"}", false},  // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(eng::Prefs::ParseForTesting(c.text), c.accepted) << c.text;
}

// Like a damaged save, it reaches stderr even with the game's log switched off.
TEST_F(PrefsTest, DamagedFileIsReportedWithTheLogOff) {
  const bool was_on = eng::Log::IsEnabled();
  eng::Log::SetEnabled(false);
  PutFile("[]");
  // This first access makes Prefs load the file, which is when the damage is found and reported.
  EXPECT_FALSE(eng::Prefs::HasKey("StartUp"));
  eng::Log::SetEnabled(was_on);
  // An ASSERT, because the next line indexes the first element.
  ASSERT_EQ(mProblems.size(), 1u);
  EXPECT_NE(mProblems[0].find("was damaged; kept as"), std::string::npos) << mProblems[0];
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndPrefsStartEmpty) {
  PutFile(R"({"StartUp": 3, "Today": )");
  EXPECT_FALSE(eng::Prefs::HasKey("StartUp"));
  EXPECT_EQ(gs::test::ReadFileText(mTemp.path() / "prefs.json.damaged-1"), R"({"StartUp": 3, "Today": )");
  // The damaged file is moved, not copied, so the old name is free for the next write.
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(mProblems.size(), 1u);

  eng::Prefs::SetInt("StartUp", 1);
  eng::Prefs::ResetForTesting();
  EXPECT_EQ(eng::Prefs::GetInt("StartUp"), 1);

  // A second damage does not overwrite the first copy.
  PutFile("[]");
  // Without this reset Prefs would go on answering from memory and never see the new file.
  eng::Prefs::ResetForTesting();
  EXPECT_EQ(eng::Prefs::GetInt("StartUp", -1), -1);
  EXPECT_EQ(gs::test::ReadFileText(mTemp.path() / "prefs.json.damaged-1"), R"({"StartUp": 3, "Today": )");
  EXPECT_EQ(gs::test::ReadFileText(mTemp.path() / "prefs.json.damaged-2"), "[]");
}

TEST_F(PrefsTest, UnwritableFolderKeepsValuesInMemory) {
  // A regular file in the place of a parent folder makes creating the data folder fail whatever
  // rights the user running the test has.
  std::ofstream(mTemp.path() / "blocker") << "a file where the folder should be";
  eng::StoragePaths::SetDataDirOverride(mTemp.path() / "blocker" / "data");
  eng::Prefs::ResetForTesting();
  eng::Prefs::SetInt("StartUp", 4);
  EXPECT_EQ(eng::Prefs::GetInt("StartUp"), 4);
  // The failure reaches the caller as false, while the value set above stays readable.
  EXPECT_FALSE(eng::Prefs::Save());
  EXPECT_FALSE(mProblems.empty());
}

TEST_F(PrefsTest, NonFiniteFloatsAreRefused) {
  eng::Prefs::SetFloat("x", 1.5f);
  // JSON has no number for NaN or infinity. A refused value leaves the key as it was: "x" keeps
  // 1.5, and "y" is never created.
  eng::Prefs::SetFloat("x", std::nanf(""));
  eng::Prefs::SetFloat("y", INFINITY);
  EXPECT_EQ(eng::Prefs::GetFloat("x"), 1.5f);
  EXPECT_FALSE(eng::Prefs::HasKey("y"));
  // Reading again after a reset shows that the file, too, still holds the old value.
  eng::Prefs::ResetForTesting();
  EXPECT_EQ(eng::Prefs::GetFloat("x"), 1.5f);
}

}  // namespace
