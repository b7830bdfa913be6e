/*
 * Checks how the account record is created, saved, read on a later start and merged over what the
 * store holds, along with the random and date strings it is built from. The account tests use a
 * fixture that holds the store and the save directory, and compare the tree in memory with the
 * bytes on disk. The string tests need no world; where they need a repeatable result they seed the
 * engine's generator first.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/log/Log.h"
#include "game/core/AccountConfig.h"
#include "game/core/StringManager.h"
#include "tests/game/core/SaveTestSupport.h"

using namespace gs;
using gs::test::SaveStoreTest;

namespace {

using AccountRecord = SaveStoreTest;

// An empty string is refused, so a date or ID that was never filled in fails the check.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// A "*" in the table marks a value that depends on the clock or on chance. For those rows the loop
// checks only key, flag and info; their shape is checked after it.
TEST_F(AccountRecord, NewAccountHasEveryKeyInOrderAndIsWrittenAndReadBack) {
  AccountConfig::CreateAccount();
  ASSERT_EQ(store->mData.size(), 1u);
  const DataItem& account = store->mData.front();
  ASSERT_TRUE(account.mIsDataGroup);
  const std::vector<std::pair<std::string, std::string>> fixed = {
      {"ID", "*"},
      {"CreateTime", "*"},
      {"LaunchCount", "1"},
      {"BGMOn", "True"},
      {"AudioOn", "True"},
      {"VibrateOn", "True"},
      {"Money", "0"},
      {"Level", "1"},
      {"BugTeamNumber", "0"},
      {"BugGridNumber", "0"},
      {"UnLockTeam", "101"},
      {"RobotTeamGrid", "101:104,"},
      {"ClaimTime", "*"},
      {"LastFreeVideoDate", "20000101010101"},
      {"CurrentChapter", "01"},
      {"Chapter01Level", "1"},
      {"Chapter02Level", "1"},
  };
  // The loop below moves through the record once per expected row, so a shorter record must stop
  // the test here or the iterator would run past the end.
  ASSERT_EQ(account.mItemList.size(), fixed.size());
  auto it = account.mItemList.begin();
  for (const auto& [key, value] : fixed) {
    EXPECT_EQ(it->mKey, key);
    EXPECT_FALSE(it->mIsDataGroup) << key;
    EXPECT_EQ(it->mInfo, "") << key;
    if (value != "*") {
      EXPECT_EQ(it->mValue, value) << key;
    }
    ++it;
  }
  const std::string id = store->getDataItemDeep("Account.ID")->mValue;
  const std::string created = store->getDataItemDeep("Account.CreateTime")->mValue;
  const std::string claim = store->getDataItemDeep("Account.ClaimTime")->mValue;
  // The ID is 14 digits followed by 16 characters of the random alphabet, 30 in all.
  ASSERT_EQ(id.size(), 30u);
  EXPECT_TRUE(AllDigits(id.substr(0, 14)));
  EXPECT_EQ(id.substr(14).find_first_not_of(StringManager::kRandomAlphabet), std::string::npos);
  EXPECT_EQ(created.size(), 14u);
  EXPECT_TRUE(AllDigits(created));
  EXPECT_EQ(claim.size(), 8u);
  // If the date changes between making the two values, the claim day is one later than the
  // creation day, so today's date is accepted too.
  EXPECT_TRUE(claim == created.substr(0, 8) || claim == StringManager::getDateDayString());  // midnight
  EXPECT_EQ(SaveFormat::DecodeFile(ReadBytes(), GameKey()), account);
}

TEST_F(AccountRecord, SecondStartOnlyReadsAndMergesOverMemory) {
  AccountConfig::CreateAccount();
  const std::string id = store->getDataItemDeep("Account.ID")->mValue;
  const std::string file = ReadBytes();
  eng::Destroy(store->gameObject());
  world.Frames(1);

  store = NewStore();
  // One value the file lacks and one it contradicts: the first must survive the load, the second
  // must give way to the saved 0.
  store->AddData("Account.OnlyInMemory", "x", "");
  store->AddData("Account.Money", "999", "");
  AccountConfig::CreateAccount();
  EXPECT_EQ(store->getDataItemDeep("Account.ID")->mValue, id);
  EXPECT_EQ(MoneyInStore(), "0");
  EXPECT_EQ(store->getDataItemDeep("Account.OnlyInMemory")->mValue, "x");
  // A save at this point would put OnlyInMemory into the file, so unchanged bytes show that the
  // second start wrote nothing.
  EXPECT_EQ(ReadBytes(), file);
  EXPECT_EQ(SaveDirNames(), std::set<std::string>{"Account.dat"});
}

TEST_F(AccountRecord, ConverterLogsThePathAndLoadsTheAccount) {
  std::vector<std::string> lines;
  eng::Log::SetCaptureForTesting([&](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  auto* converter = eng::GameObject::Create("AccountConfig")->AddComponent<AccountConfig>();
  converter->OnLoadedConverter();
  // The capture refers to the local vector, so it is taken off before that goes out of scope.
  eng::Log::SetCaptureForTesting({});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Path : " + eng::StoragePaths::DataDir().string());
  EXPECT_NE(store->getDataItemDeep("Account.Level"), nullptr);
}

TEST_F(AccountRecord, WithoutAStoreNothingHappens) {
  eng::Destroy(store->gameObject());
  world.Frames(1);
  AccountConfig::CreateAccount();
  EXPECT_FALSE(std::filesystem::exists(SaveDir()));
}

TEST(StringManagerTest, RandomStringsUseTheWholeAlphabetFromTheEngineGenerator) {
  const std::string alphabet = StringManager::kRandomAlphabet;
  ASSERT_EQ(alphabet.size(), 62u);
  EXPECT_EQ(StringManager::getRndomString(0), "");
  EXPECT_EQ(StringManager::getRndomString(-3), "");
  // The same seed must give the same string, which holds only if the characters come from this
  // generator alone.
  eng::Random::InitState(42);
  const std::string a = StringManager::getRndomString(20);
  eng::Random::InitState(42);
  EXPECT_EQ(StringManager::getRndomString(20), a);
  EXPECT_EQ(a.size(), 20u);

  // 6200 draws over 62 characters average 100 each, with a spread of about 10, so the bounds of 50
  // and 150 catch a skewed choice. An index range one too short would leave 61 distinct
  // characters.
  const std::string many = StringManager::getRndomString(62 * 100);
  std::map<char, int> counts;
  for (char c : many) ++counts[c];
  EXPECT_EQ(counts.size(), 62u);
  for (const auto& [c, n] : counts) {
    EXPECT_NE(alphabet.find(c), std::string::npos);
    EXPECT_GT(n, 50) << c;  // expected 100 each
    EXPECT_LT(n, 150) << c;
  }
}

TEST(StringManagerTest, DatesHaveTheirFixedWidths) {
  const std::string day = StringManager::getDateDayString();
  const std::string now = StringManager::getDateString();
  EXPECT_EQ(day.size(), 8u);
  EXPECT_EQ(now.size(), 14u);
  EXPECT_TRUE(AllDigits(day));
  EXPECT_TRUE(AllDigits(now));
  EXPECT_EQ(StringManager::getAccountID().size(), 30u);
}
