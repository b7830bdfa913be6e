/*
 * Puts damaged, missing and good saves on disk and checks what loading makes of them. Most tests
 * write raw files through the SaveStoreTest helpers, run AccountConfig::CreateAccount or
 * SaveRecovery::Load, then compare the store, the folder's file names and the bytes left behind.
 * The order under test is the save itself, then its backup, then a new account, with unusable
 * files renamed and kept. Where that is impossible, the store must hold back its saves.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "engine/core/io/FileSystemOps.h"
#include "engine/core/log/Log.h"
#include "game/core/AccountConfig.h"
#include "game/core/SaveRecovery.h"
#include "tests/game/core/SaveTestSupport.h"

using namespace gs;
using gs::test::SaveStoreTest;

namespace {

using SaveRecoveryChain = SaveStoreTest;

// A null pointer marks the case without a backup file, so it has to be tested before a std::string
// is built from it.
constexpr const char* kMissing = nullptr;

// Damaged forms a save can take on disk: none of them may be mistaken for a save or overwritten.
std::string Damaged(const std::string& kind) {
  const std::string good = SaveStoreTest::AccountFile("123");
  if (kind == "empty") return "";
  if (kind == "truncated") return good.substr(0, good.size() / 2);
  if (kind == "garbage") return "\xEF\xBB\xBF#!/not a save\n";
  if (kind == "bit flip") {
    std::string s = good;
    // Swapping in Q or R keeps the text valid Base64, so the damage has to be noticed after that
    // stage.
    s[s.size() / 2] = s[s.size() / 2] == 'Q' ? 'R' : 'Q';
    return s;
  }
  if (kind == "other key") {
    DataItem account("Account", "", "");
    account.mIsDataGroup = true;
    // The content is a proper account group; only the key differs, and it too must be eight bytes
    // for the dereference to hold.
    return SaveFormat::EncodeFile(account, *SaveFormat::MakeKey("NotOurs!"));
  }
  // These are well-formed trees under the game's own key, each with one thing wrong: a Level of
  // "abc", a Money of "12x", or 800000 bytes of padding.
  if (kind == "level not a number" || kind == "coins not a number" || kind == "huge") {
    DataItem account("Account", "", "");
    account.mIsDataGroup = true;
    account.mItemList.emplace_back("Money", kind == "coins not a number" ? "12x" : "123", "");
    account.mItemList.emplace_back("Level", kind == "level not a number" ? "abc" : "21", "");
    if (kind == "huge") account.mItemList.emplace_back("Padding", std::string(800000, 'p'), "");
    return SaveFormat::EncodeFile(account, SaveStoreTest::GameKey());
  }
  // The root has the right name but is a plain value of "1" and not a group.
  if (kind == "wrong root")
    return SaveFormat::EncodeFile(DataItem("Account", "1", ""), SaveStoreTest::GameKey());
  // A misspelt kind fails the test here; otherwise it would quietly run as the "empty" case.
  ADD_FAILURE() << kind;
  return "";
}

// Looks at just the 14 characters behind the prefix, so a name ending in "20240101120000-1" passes
// as well, while a shorter or non-numeric stamp does not.
bool IsStamped(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return false;
  const std::string stamp = name.substr(prefix.size(), 14);
  return stamp.size() == 14 && stamp.find_first_not_of("0123456789") == std::string::npos;
}

// The one file in Save/ that starts with prefix, or "".
std::string OnlyFileStartingWith(const std::set<std::string>& names, const std::string& prefix) {
  std::string found;
  for (const std::string& n : names)
    if (n.rfind(prefix, 0) == 0) {
      // Not a possible stamped name, so the caller's IsStamped check fails when a file was kept
      // aside more than once.
      if (!found.empty()) return "<several>";
      found = n;
    }
  return found;
}

// Makes every link and rename fail, so nothing can be moved aside.
struct NoMoves : eng::FileSystemOps {
  // The assignment binds tighter than the comma: errno is set first, then -1 is returned, as a
  // failing system call does.
  int Link(const char*, const char*) override { return errno = EIO, -1; }
  int Rename(const char*, const char*) override { return errno = EIO, -1; }
};

}  // namespace

TEST_F(SaveRecoveryChain, DamagedSavesAreKeptAsideAndTheBackupOrANewAccountTakesOver) {
  const char* kinds[] = {"empty",
                         "truncated",
                         "garbage",
                         "bit flip",
                         "other key",
                         "wrong root",
                         "level not a number",
                         "coins not a number",
                         "huge"};
  for (const char* main_kind : kinds) {
    for (const char* backup_kind : {"good", kMissing, "damaged"}) {
      SCOPED_TRACE(std::string("save: ") + main_kind +
                   ", backup: " + (backup_kind ? backup_kind : "missing"));
      // Folder and store are both emptied for each combination, or a file kept aside in the round
      // before would be counted in this one.
      std::filesystem::remove_all(SaveDir());
      store->mData.clear();
      const std::string damaged = Damaged(main_kind);
      const std::string damaged_backup = Damaged("truncated");
      WriteBytes("Account.dat", damaged);
      if (backup_kind && std::string(backup_kind) == "good") WriteBytes("Account.dat.bak", AccountFile("77"));
      if (backup_kind && std::string(backup_kind) == "damaged") WriteBytes("Account.dat.bak", damaged_backup);

      AccountConfig::CreateAccount();

      const auto names = SaveDirNames();
      // This prefix does not match "Account.dat.bak.damaged-...", so the save and its backup are
      // looked up separately.
      const std::string aside = OnlyFileStartingWith(names, "Account.dat.damaged-");
      ASSERT_TRUE(IsStamped(aside, "Account.dat.damaged-")) << aside;
      EXPECT_EQ(ReadBytes(aside), damaged);
      const bool backup_good = backup_kind && std::string(backup_kind) == "good";
      // A usable backup brings its 77; with a missing or damaged one the new account starts at 0.
      EXPECT_EQ(MoneyInStore(), backup_good ? "77" : "0");
      EXPECT_EQ(MoneyIn("Account.dat"), MoneyInStore());  // the account is back under its own name
      if (backup_kind && std::string(backup_kind) == "damaged") {
        const std::string bak_aside = OnlyFileStartingWith(names, "Account.dat.bak.damaged-");
        ASSERT_TRUE(IsStamped(bak_aside, "Account.dat.bak.damaged-")) << bak_aside;
        EXPECT_EQ(ReadBytes(bak_aside), damaged_backup);
      }
      EXPECT_TRUE(store->lastSaveStatus().mOk);
    }
  }
}

TEST_F(SaveRecoveryChain, MissingSaveWithABackupRestoresTheBackup) {
  WriteBytes("Account.dat.bak", AccountFile("88"));
  const SaveRecoveryResult r = SaveRecovery::Load(*store, "Account", "Account.dat");
  EXPECT_EQ(r.mSource, SaveSource::kBackup);
  EXPECT_EQ(MoneyInStore(), "88");
  // No save existed, so there was nothing to keep aside, and the result must not name a file.
  EXPECT_TRUE(r.mDamagedKeptAs.empty());
}

TEST_F(SaveRecoveryChain, GoodSaveLoadsAndTouchesNothing) {
  WriteBytes("Account.dat", AccountFile("5"));
  // The backup is unreadable on purpose: with a good save present it must be neither moved nor
  // replaced.
  WriteBytes("Account.dat.bak", "junk");
  const SaveRecoveryResult r = SaveRecovery::Load(*store, "Account", "Account.dat");
  EXPECT_EQ(r.mSource, SaveSource::kFile);
  EXPECT_EQ(MoneyInStore(), "5");
  EXPECT_EQ(SaveDirNames(), (std::set<std::string>{"Account.dat", "Account.dat.bak"}));
}

TEST_F(SaveRecoveryChain, RecoveryStepsReachStderr) {
  std::vector<std::string> critical;
  eng::Log::SetCaptureForTesting([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Critical) critical.emplace_back(line);
  });
  WriteBytes("Account.dat", "junk");
  WriteBytes("Account.dat.bak", AccountFile("3"));
  AccountConfig::CreateAccount();
  // The capture holds a reference to the local vector, so it is removed before that vector goes
  // out of scope.
  eng::Log::SetCaptureForTesting({});
  // Stops the test before the two indexed reads below. Their order matters: the damaged file is
  // put aside before the backup is restored.
  ASSERT_GE(critical.size(), 2u);
  EXPECT_NE(critical[0].find("kept as Account.dat.damaged-"), std::string::npos) << critical[0];
  EXPECT_NE(critical[1].find("restored from Account.dat.bak"), std::string::npos) << critical[1];
}

TEST_F(SaveRecoveryChain, KeptAsideNamesNeverOverwriteEarlierOnes) {
  const std::filesystem::path file = SaveFile("Account.dat");
  WriteBytes("Account.dat.damaged-20240101120000", "first");
  WriteBytes("Account.dat.damaged-20240101120000-1", "second");
  WriteBytes("Account.dat", "third");
  // Passing the stamp in makes the clash predictable: the plain name and "-1" are taken, so the
  // next free one is "-2".
  auto aside = SaveRecovery::KeepAside(file, "20240101120000");
  ASSERT_TRUE(aside);
  EXPECT_EQ(aside->filename(), "Account.dat.damaged-20240101120000-2");
  EXPECT_EQ(ReadBytes("Account.dat.damaged-20240101120000"), "first");
  EXPECT_EQ(ReadBytes("Account.dat.damaged-20240101120000-1"), "second");
  EXPECT_EQ(ReadBytes("Account.dat.damaged-20240101120000-2"), "third");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SaveRecoveryChain, ADamagedSaveThatCannotBeMovedIsNeverWrittenOver) {
  WriteBytes("Account.dat", "junk that might be the player's progress");
  NoMoves ops;
  eng::SetFileSystemOpsForTesting(&ops);
  AccountConfig::CreateAccount();
  // Real file operations are back from here on, so the refused save below shows that the hold
  // outlasts the fault that caused it.
  eng::SetFileSystemOpsForTesting(nullptr);
  EXPECT_TRUE(store->savesHeld());
  EXPECT_EQ(MoneyInStore(), "0");  // the game goes on with a new account in memory
  store->AddData("Account.Money", "10", "");
  EXPECT_FALSE(store->SaveDataItem("Account", "Account.dat"));
  EXPECT_FALSE(store->lastSaveStatus().mOk);
  EXPECT_EQ(ReadBytes(), "junk that might be the player's progress");
  // The refused save may not leave a temporary file or a backup either.
  EXPECT_EQ(SaveDirNames(), std::set<std::string>{"Account.dat"});
}

TEST_F(SaveRecoveryChain, WithoutTheKeySettingNothingOnDiskIsTouched) {
  // AccountFile encodes with the key from the settings, so the file has to be written before those
  // are replaced below.
  WriteBytes("Account.dat", AccountFile("5"));
  const std::string before = ReadBytes();
  // A destructor restores the settings however the test ends, so later tests find their key again.
  struct SettingsBack {
    ~SettingsBack() { eng::Settings::ResetForTesting(); }
  } settings_back;
  // The temporary stream closes at the end of this statement, so the file is complete when
  // LoadFiles reads it.
  std::ofstream(world.dataDir() / "nokey.json") << R"({"version": "0"})";
  eng::Settings::LoadFiles(world.dataDir() / "nokey.json", world.dataDir() / "none.json");

  AccountConfig::CreateAccount();
  EXPECT_TRUE(store->savesHeld());
  EXPECT_EQ(MoneyInStore(), "0");
  EXPECT_FALSE(store->SaveDataItem("Account", "Account.dat"));
  EXPECT_EQ(ReadBytes(), before);
  EXPECT_EQ(SaveDirNames(), std::set<std::string>{"Account.dat"});
}
