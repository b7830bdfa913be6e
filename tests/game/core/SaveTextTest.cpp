// The texts the account stores, each read by one codec: the board, the id lists, the dates and
// the flags. The cases include every damage a hand-edited or half-written save has shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/AccountConfig.h"
#include "game/core/AccountKeys.h"
#include "game/core/DateText.h"
#include "game/core/FlagText.h"
#include "game/core/GridSaveText.h"
#include "game/core/IdListText.h"

namespace gs {
namespace {

// What one board entry should give. An empty cell means the team was read but its place was not,
// and it equals no number.
struct Placed {
  int team;
  std::optional<int> cell;
  bool operator==(const Placed&) const = default;
};

TEST(GridSaveText, ReadsEveryEntryItCanAndNamesTheRest) {
  struct Case {
    const char* text;
    std::vector<Placed> placed;
    std::vector<std::string> damaged;
  };
  // An entry survives if its team number reads, even without a usable cell, but it needs a ":" to
  // count at all. Refused pieces are listed with their own text. 99999999999 is refused because it
  // does not fit an int of 32 bits.
  const Case cases[] = {
      {"", {}, {}},
      {"101:104,", {{101, 104}}, {}},
      {"101:103,102:104", {{101, 103}, {102, 104}}, {}},    // no "," after the last entry
      {"101:104,,102:105,", {{101, 104}, {102, 105}}, {}},  // an empty piece is nothing lost
      {" 101 : 104 ,\r", {{101, 104}}, {}},                 // blanks around numbers
      {"+101:104,", {{101, 104}}, {}},
      {"101:104:7,", {{101, 104}}, {}},       // the first two parts count
      {"101:x,", {{101, std::nullopt}}, {}},  // the team stays, its cell is lost
      {"101:,", {{101, std::nullopt}}, {}},
      {"101,", {}, {"101"}},
      {"abc:104,102:105,", {{102, 105}}, {"abc:104"}},
      {"101abc:104,", {}, {"101abc:104"}},  // not a number, not 101
      {"99999999999:104,", {}, {"99999999999:104"}},
      {":104,", {}, {":104"}},
  };
  for (const Case& c : cases) {
    const GridSaveRead read = ReadGridSaveText(c.text);
    std::vector<Placed> placed;
    // Copies just the two numbers, in reading order, so the comparison also fails when entries
    // change places.
    for (const GridSaveEntry& e : read.mEntries) placed.push_back({e.mTeamID, e.mGridID});
    EXPECT_EQ(placed, c.placed) << '"' << c.text << '"';
    EXPECT_EQ(read.mDamaged, c.damaged) << '"' << c.text << '"';
  }
}

TEST(GridSaveText, WritesWhatItReads) {
  const std::string text = GridSaveEntryText(101, 103) + GridSaveEntryText(607, 305);
  // The writer ends each entry with a comma, which is why entries can simply be appended to one
  // another.
  EXPECT_EQ(text, "101:103,607:305,");
  const GridSaveRead read = ReadGridSaveText(text);
  ASSERT_EQ(read.mEntries.size(), 2u);
  EXPECT_EQ(read.mEntries[1].mTeamID, 607);
  EXPECT_EQ(read.mEntries[1].mGridID, 305);
  // The kept text is the piece between the commas, without the separator.
  EXPECT_EQ(read.mEntries[1].mText, "607:305");
}

TEST(IdListText, ReadsEveryGoodEntryAndJoinsWithoutTrailingSeparator) {
  struct Case {
    const char* text;
    std::vector<int> ids;
    std::vector<std::string> rejected;
  };
  // As on the board, empty pieces are dropped without a report, and a number with letters behind
  // it is rejected whole; reading its leading digits would turn "101x" into a different, valid id.
  const Case cases[] = {
      {"", {}, {}},
      {"101", {101}, {}},
      {"101,201,301", {101, 201, 301}, {}},
      {"101,,201,", {101, 201}, {}},
      {" 101 , 201\r", {101, 201}, {}},
      {"101,x,201", {101, 201}, {"x"}},
      {"101x,201", {201}, {"101x"}},  // not a number, not 101
      {"103,99999999999", {103}, {"99999999999"}},
  };
  for (const Case& c : cases) {
    const IdListRead read = ReadIdList(c.text);
    EXPECT_EQ(read.mIds, c.ids) << '"' << c.text << '"';
    EXPECT_EQ(read.mRejected, c.rejected) << '"' << c.text << '"';
  }
  EXPECT_EQ(JoinIdList({}), "");
  EXPECT_EQ(JoinIdList({101}), "101");
  EXPECT_EQ(JoinIdList({103, 104, 105, 203}), "103,104,105,203");
  // Reading the joined text must give the same ids in the same order, so nothing is sorted or lost
  // on the way.
  EXPECT_EQ(ReadIdList(JoinIdList({103, 104, 105, 203})).mIds, (std::vector<int>{103, 104, 105, 203}));
}

TEST(DateText, MomentsReadBackAndDamagedOnesAreNone) {
  // Fourteen digits: year, month, day, hour, minute and second. The first eight are what Day gives
  // back.
  const auto t = date_text::ReadMoment("20261222100503");
  ASSERT_TRUE(t);
  EXPECT_EQ(date_text::Moment(*t), "20261222100503");
  EXPECT_EQ(date_text::Day(*t), "20261222");
  EXPECT_TRUE(date_text::IsDay("20261222", *t));
  EXPECT_FALSE(date_text::IsDay("20261223", *t));
  // An empty date matches no day, so a date that was not stored cannot pass for today.
  EXPECT_FALSE(date_text::IsDay("", *t));
  // The constant has to be a readable moment itself, or code that stores it would find a damaged
  // date later.
  EXPECT_TRUE(date_text::ReadMoment(date_text::kLongAgo));
  // Wrong lengths of 13 and 15 digits, month 13, 30 February, a letter, a leading blank and hour
  // 25. Blanks are refused here although the id lists and flags accept them.
  for (const char* bad : {"", "2026122210050", "202612221005031", "20261322100503", "20260230100503",
                          "2026122210050x", " 20261222100503", "20261222250000"})
    EXPECT_FALSE(date_text::ReadMoment(bad)) << '"' << bad << '"';
}

TEST(FlagText, ReadsEitherWordInAnyCase) {
  EXPECT_STREQ(flag_text::Text(true), "True");
  EXPECT_STREQ(flag_text::Text(false), "False");
  // No value is a third answer beside true and false, so a caller can tell an unreadable flag from
  // one that is off. Case and surrounding blanks do not matter, but the whole word has to match.
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"True", true},     {"False", false},      {"true", true},
      {"FALSE", false},   {" True\r", true},     {"1", std::nullopt},
      {"", std::nullopt}, {"yes", std::nullopt}, {"Truee", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(flag_text::Read(text), want) << '"' << text << '"';
}

// A new account's nodes carry the keys' names, so what it writes is what the game reads.
TEST(AccountKeys, ANewAccountIsWrittenUnderTheKeysTheGameReads) {
  const DataItem account = AccountConfig::NewAccount();
  EXPECT_EQ(account.mKey, key::kGroup);
  std::vector<std::string> paths;
  // Nodes carry the bare name while the constants hold the full path, so "Money" under the group
  // "Account" is compared as "Account.Money".
  for (const DataItem& item : account.mItemList) paths.push_back(std::string(key::kGroup) + "." + item.mKey);
  // Comparing whole vectors fixes the order too: a key added to a new account has to be added here
  // at the same place.
  const std::vector<std::string> want{key::kID,
                                      key::kCreateTime,
                                      key::kLaunchCount,
                                      key::kBGMOn,
                                      key::kAudioOn,
                                      key::kVibrateOn,
                                      key::kMoney,
                                      key::kLevel,
                                      key::kBugTeamNumber,
                                      key::kBugGridNumber,
                                      key::kUnLockTeam,
                                      key::kRobotTeamGrid,
                                      key::kClaimTime,
                                      key::kLastFreeVideoDate,
                                      key::kCurrentChapter,
                                      key::kChapter01Level,
                                      key::kChapter02Level};
  EXPECT_EQ(paths, want);
  // The chapter number is padded to two digits, so 3 becomes "03", in line with the constants for
  // chapters 1 and 2 above.
  EXPECT_STREQ(key::ChapterLevel(3), "Account.Chapter03Level");
  EXPECT_EQ(key::Upgrade6(105), "Account.Upgrade6_105");
}

}  // namespace
}  // namespace gs
