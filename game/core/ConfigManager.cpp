/*
 * Loads the balance tables at start-up and answers from them: current chapter, boss stage, prices
 * and draws. Create runs the converters, which fill this object's lists, then selects the stored
 * chapter and applies an advance still due. A chapter change writes the account first and loads
 * the level table after, because the chapter row is looked up by the stored id. Level, chapter and
 * enemy count come from BattleTable and TeamCounts, with fixed defaults when those are absent.
 * Several converters append, so a second Create on the same object would double their rows.
 */
#include "game/core/ConfigManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/CSVConverter.h"
#include "game/core/ConfigConverters.h"
#include "game/core/TableText.h"
#include "game/core/TeamCounts.h"

namespace gs {

ConfigManager* ConfigManager::mInstance = nullptr;

ConfigManager::ConfigManager() { mInstance = this; }
ConfigManager::~ConfigManager() {
  // Destroying an older manager must not clear the pointer of the one that replaced it.
  if (mInstance == this) mInstance = nullptr;
}

void ConfigManager::Awake() { Create(); }

namespace {
// Chapter 1 to 5 levels, then the account file.
void WriteChapterLevels(const std::array<int, 5>& levels) {
  // The keys are numbered from 1, the array from 0. The Save that follows also stores whatever
  // callers set just before, so level, chapter and marks go out together.
  for (int i = 0; i < 5; ++i) account::SetInt(key::ChapterLevel(i + 1), levels[i]);
  account::Save();
}

// Chapter ids are compared as text, so chapter 3 has to be written "03"; "3" would match no row.
std::string TwoDigits(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}
}  // namespace

void ConfigManager::Create() {
  mLoadError.reset();
  try {
    // An exception ends the whole try block, so after the first bad table neither the remaining
    // converters nor the chapter steps run.
    for (auto& c : mCSVConverterList)
      if (CSVConverter* conv = c.Get()) conv->OnLoadedConverter();
    // Every chapter's level table is read once now, so a bad one is found at start-up rather
    // than at the chapter change; chapter 1's table is then current again.
    for (size_t i = 1; i < mCSVLevelConfigList.size(); ++i)
      if (auto* conv = mCSVLevelConfigList[i].Get()) conv->OnLoadedConverter();
    if (!mCSVLevelConfigList.empty())
      if (auto* conv = mCSVLevelConfigList[0].Get()) conv->OnLoadedConverter();

    const auto chapter = account::Get(key::kCurrentChapter);
    if (chapter) {
      // ChangeChapter takes an index from 0, so "03" becomes 2. Listing the ids also keeps
      // std::stoi away from text that is not a number.
      if (*chapter == "02" || *chapter == "03" || *chapter == "04" || *chapter == "05")
        ChangeChapter(std::stoi(*chapter) - 1);
    } else if (account::Has(key::kLevel)) {
      // A save with a level but no chapter counts it all as chapter 1; the advance below may then
      // move it on.
      const int level = account::GetInt(key::kLevel, 1);
      RecordCurrentChapter(level, level, 1, "01", 1, 1, 1);
    }
    // A run stopped between a win and its rebuild left the chapter behind the level.
    if (account::Has(key::kLevel)) ApplyChapterAdvance();
  } catch (const TableError& e) {
    mLoadError = e.what();
    std::fprintf(stderr, "gearstrike: cannot read the balance tables: %s\n", e.what());
    // The game does not go on with half-read tables.
    if (eng::Engine* engine = eng::Engine::Instance()) engine->RequestQuit(1);
  }
}

// The pointer, null for an unknown id, leads into mRobotConfig and is good only until that vector
// changes.
const RobotConfig* ConfigManager::GetRobotConfig(int robot_id) const {
  for (const auto& r : mRobotConfig)
    if (r.mID == robot_id) return &r;
  return nullptr;
}

const record::LevelUpSix* ConfigManager::GetSixConfig(int robot_id) const {
  for (const auto& r : mLevelUpSix)
    if (r.mID_Five == robot_id) return &r;
  return nullptr;
}

// Returns a copy, so the result outlives a reload of the chapter table.
std::optional<ChapterConfig> ConfigManager::GetCurrentChapterConfig() const {
  const auto chapter = account::Get(key::kCurrentChapter);
  if (!chapter) return std::nullopt;
  for (const auto& c : mChapterConfig)
    if (c.mID == *chapter) return c;
  return std::nullopt;
}

// Takes the current chapter between the levels of chapters 2 and 3, so mind the argument order.
// All seven values are set before the single save in WriteChapterLevels.
void ConfigManager::RecordCurrentChapter(int level, int chapter_01_level, int chapter_02_level,
                                         const std::string& current_chpater, int chapter_03_level,
                                         int chapter_04_level, int chapter_05_level) {
  account::SetInt(key::kLevel, level);
  account::Set(key::kCurrentChapter, current_chpater);
  WriteChapterLevels(
      {chapter_01_level, chapter_02_level, chapter_03_level, chapter_04_level, chapter_05_level});
}

void ConfigManager::ChangeChapter(int chapter_index) {
  // With no level tables the upper bound is still 0, since std::clamp needs a range that is not
  // reversed.
  const int hi = std::max(0, static_cast<int>(mCSVLevelConfigList.size()) - 1);
  const int index = std::clamp(chapter_index, 0, hi);
  int ch3 = 1, ch4 = 1, ch5 = 1;
  if (account::Has(key::kChapter03Level)) {
    ch3 = account::GetInt(key::kChapter03Level, 1);
    ch4 = account::GetInt(key::kChapter04Level, 1);
    ch5 = account::GetInt(key::kChapter05Level, 1);
  }
  if (account::Has(key::kCurrentChapter)) {
    RecordCurrentChapter(account::GetInt(key::kLevel, 1), account::GetInt(key::kChapter01Level, 1),
                         account::GetInt(key::kChapter02Level, 1), TwoDigits(index + 1), ch3, ch4, ch5);
  } else {
    const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1;
    RecordCurrentChapter(level, level, 1, "01", ch3, ch4, ch5);
  }
  // Runs after the account is written, because it looks up the chapter row by the stored id.
  LoadChapterTable(index);
}

// An index outside the list keeps the level table as it is but still refreshes the chapter row.
void ConfigManager::LoadChapterTable(int chapter_index) {
  if (chapter_index >= 0 && chapter_index < static_cast<int>(mCSVLevelConfigList.size()))
    if (auto* conv = mCSVLevelConfigList[chapter_index].Get()) conv->OnLoadedConverter();
  mCurrentChapterConfig = GetCurrentChapterConfig();
}

// Each chapter spans 80 levels: 80 gives 79 / 80 = 0, 81 gives 1, and 321 and above give 4. Levels
// below 1 count as 1.
int ConfigManager::ChapterOfLevel(int level) { return std::clamp((std::max(level, 1) - 1) / 80, 0, 4); }

// Compares the chapter due at this level with the highest one already opened. With a mark, a later
// chapter moves the player on once. Without one, the stored levels decide: at level 81 in chapter
// 1 with chapter level 81, 81 == 81 - 0 and the player moves to chapter 2; at level 90 with
// chapter 1 at 83, 83 differs from 90 and the player stays.
bool ConfigManager::ApplyChapterAdvance() {
  const int level = account::GetInt(key::kLevel, 1);
  const int due = ChapterOfLevel(level);
  const auto stored = account::Get(key::kChapterAdvanced);
  int advanced = -1;
  // An unreadable mark falls below every chapter, so the advance is judged anew; as a mark is
  // present, the chapter level test further down is skipped.
  if (stored && !ParseIntField(*stored, advanced)) advanced = -1;
  if (stored && advanced >= due)
    return false;  // this level's chapter was reached once; a picked chapter stays
  int current = 0;
  if (const auto chapter = account::Get(key::kCurrentChapter); chapter && !ParseIntField(*chapter, current))
    current = 1;
  // Turns the id into an index from 0. A missing chapter left 0 here, which also clamps to the
  // first.
  current = std::clamp(current - 1, 0, 4);
  bool move = current < due;
  if (!stored && move) {
    // A save from before the mark: move it only when every win since its chapter began was won
    // there (a win whose rebuild never came); a player who went back to an earlier chapter stays.
    const int chapter_level = account::GetInt(key::ChapterLevel(current + 1), 1);
    move = chapter_level == level - 80 * current;
  }
  // Without a move the mark waits for the next save: the same account gives the same answer.
  account::SetInt(key::kChapterAdvanced, due);
  if (move) ChangeChapter(due);  // saves the mark with the chapter
  return move;
}

// Rebuilds the chapter data from the global level when the chapter or the chapter 3 level is
// missing, replacing what was stored of them. Level 200, for example, becomes chapter "03" with
// levels 80, 80, 40, 1 and 1.
void ConfigManager::CheckChapterData() {
  if (account::Has(key::kCurrentChapter) && account::Has(key::kChapter03Level)) return;
  const int v = account::GetInt(key::kLevel, 1);
  std::string chapter;
  int c1, c2, c3 = 1, c4 = 1, c5 = 1;
  if (v <= 80) {
    chapter = "01", c1 = v, c2 = 1;
  } else if (v <= 160) {
    chapter = "02", c1 = 80, c2 = v - 80;
  } else if (v <= 240) {
    chapter = "03", c1 = 80, c2 = 80, c3 = v - 160;
  } else if (v <= 320) {
    chapter = "03", c1 = 80, c2 = 80, c3 = 80, c4 = v - 240;
  } else {
    chapter = "03", c1 = 80, c2 = 80, c3 = 80, c4 = 80, c5 = v - 320;
  }
  account::Set(key::kCurrentChapter, chapter);
  WriteChapterLevels({c1, c2, c3, c4, c5});
  // The battle built next must come from the chosen chapter's level table.
  LoadChapterTable(std::stoi(chapter) - 1);
}

// Finds the boss the current chapter level leads up to. mCurrentBossStage is the boss's row index
// and mCurrentBossStartStage the first row after the boss before it. With bosses in rows 9 and 19,
// level 12 gives stage 19 and start 10. A table without bosses keeps the defaults set here.
void ConfigManager::UpdateCurrentBossStageInfo() {
  const int c = BattleTable::mInstance ? BattleTable::mInstance->mChapterLevel : 1;
  const int n = static_cast<int>(mLevelConfig.size());
  mCurrentBossStage = 7;
  mCurrentBossIndex = 1;
  mCurrentBossStartStage = 1;
  // Past the table a boss comes every ten levels after the last one. With mBossLastStage 80 and 80
  // rows, level 85 gives start 80 and stage 89, so the boss is at level 90; level 95 takes one
  // step, to 90 and 99.
  if (c > n) {
    mCurrentBossIndex = mBossTotalNumber;
    mCurrentBossStartStage = mBossLastStage;
    mCurrentBossStage = mBossLastStage + 9;
    // The bound ends the search even if no window fits.
    for (int i = 0; i < 1001; ++i) {
      if (mCurrentBossStartStage < c && c <= mCurrentBossStage + 1) break;
      mCurrentBossStage += 10;
      mCurrentBossStartStage += 10;
      mCurrentBossIndex += 1;
    }
    return;
  }
  int counter = 0;
  for (int i = 0; i < n; ++i) {
    if (!mLevelConfig[i].IsBoss()) {
      ++counter;
      continue;
    }
    mCurrentBossStage = i;
    mCurrentBossStartStage = i - counter;
    mCurrentBossIndex += 1;
    // Stops at the first boss at or after the current level, so a boss level finds itself.
    if (i >= c - 1) return;
    counter = 0;
  }
}

namespace {
// The pricing rules are single precision, evaluated in the written order and truncated: a
// double-precision rewrite gives other prices, so keep every literal a float.
int TeamPriceRaw(int L, int t, int stage_money, const std::string& chapter, bool boss_level) {
  const int x = t + 1;
  // The growth per team stops at y = 25, that is from 24 teams bought on.
  const int y = std::min(x, 25);
  if (L < 100) {
    float b;
    if (t == 0) {
      b = 0.75f;
    } else {
      // L / 10 is an integer division: levels up to 29 add nothing, 30 to 39 add 0.01.
      b = std::max(0.0f, static_cast<float>(L / 10 - 2) * 0.01f) + 1.4f +
          static_cast<float>(y) * 0.15f / 6.0f + static_cast<float>(y - 2) * 0.15f;
    }
    int money = stage_money;
    // A boss level replaces the stage money rather than adding to it: level 60 with 30 coins
    // totals 90 and gives 500, with 40 coins 1000. The chapter 2 bonus is then added on top.
    if (boss_level && L >= 50) money = (L + stage_money >= 100) ? 1000 : 500;
    if (chapter == "02") money += 500;
    const float f = L <= 50 ? 1.1f : 0.8f;
    // Level 10 with no team bought and 100 stage coins: 1.1 * (0.75 * 100) = 82.5, cut to 82.
    return static_cast<int>(f * (b * static_cast<float>(money)));
  }
  const float s =
      t == 0 ? 0.75f : static_cast<float>(y) * 0.15f / 6.0f + 1.4f + static_cast<float>(y - 2) * 0.15f;
  // From level 100 stage money, chapter and boss flag no longer count. With none bought this is (1
  // - 41) * 50 + 1400 = -600, and it first turns positive at ten bought, where the price is 38;
  // below that TeamPrice falls back.
  const float inner =
      (std::sqrt(static_cast<float>(x)) + static_cast<float>(std::min(20, t - 41))) * 50.0f + 1400.0f;
  return static_cast<int>(0.8f * (s * inner));
}
}  // namespace

int ConfigManager::TeamPrice(int level, int bought, int stage_money, const std::string& chapter,
                             bool boss_level) {
  const int price = TeamPriceRaw(level, bought, stage_money, chapter, boss_level);
  if (price >= 1) return price;
  // From level 100 the rule goes to zero or below while few teams were bought: that purchase costs
  // what it cost at level 99. Never less than 1 coin.
  if (level >= 100) return std::max(TeamPriceRaw(99, bought, stage_money, chapter, false), 1);
  return 1;
}

// Below level 50 the price follows the number of enemies, from 50 to 99 the stage money, and from
// 100 only the cells bought. Level 11 with none bought and 12 enemies: 2.122 * 12 * 10 = 254.64,
// cut to 254.
int ConfigManager::GridPrice(int L, int g, int stage_money, int enemy_units, bool boss_level) {
  int price;
  if (L < 100) {
    const float k = static_cast<float>(g) * 0.1f + static_cast<float>(L) * 0.002f + 2.1f;
    float p = k * static_cast<float>(stage_money);
    if (boss_level && L >= 50) p = k * static_cast<float>(stage_money + 1500);
    if (L < 50) p = (static_cast<float>(enemy_units) * k) * 10.0f;
    price = static_cast<int>(p);
  } else {
    // Already (1 - 4) * 100 + 1400 = 1100 with none bought, so this rule needs no fallback like
    // the team price.
    const float inner =
        (std::sqrt(static_cast<float>(g + 1)) + static_cast<float>(std::min(30, g - 4))) * 100.0f + 1400.0f;
    price = static_cast<int>((static_cast<float>(g) * 0.1f + 2.1f) * inner);
  }
  return std::max(price, 1);
}

// Supplies TeamPrice with the live figures; the count of teams bought is read from the account at
// each call.
int ConfigManager::GetGetTeamMoneyPrice(int stage_money) const {
  const BattleTable* bt = BattleTable::mInstance;
  const int L = bt ? bt->mLevel : 1;
  const std::string chapter = bt ? bt->mChapter : "01";
  return TeamPrice(L, account::GetInt(key::kBugTeamNumber, 0), stage_money, chapter,
                   L == mCurrentBossStage + 1);
}

int ConfigManager::GetGetGridMoneyPrice(int stage_money) const {
  const BattleTable* bt = BattleTable::mInstance;
  const int L = bt ? bt->mLevel : 1;
  // Without team counts ten enemies are assumed, which matters only below level 50.
  const int enemies = TeamCounts::Current() ? TeamCounts::Current()->GetEnemyNumber() : 10;
  return GridPrice(L, account::GetInt(key::kBugGridNumber, 0), stage_money, enemies,
                   L == mCurrentBossStage + 1);
}

// Draws 1, 2 or 3 while limiting streaks. c1 counts ones in a row and c23 other results in a row.
// Up to level 20, three ones force a 2 or 3, and three others force a 1; above that both limits
// are 5. At level 10 with both counters 0, r = 70 gives 1, 80 gives 2 and 95 gives 3.
int ConfigManager::GetRollerNumber() {
  if (!account::Has(key::kRoll_1_Number)) account::Set(key::kRoll_1_Number, "0");
  if (!account::Has(key::kRoll_23_Number)) account::Set(key::kRoll_23_Number, "0");
  int c1 = account::GetInt(key::kRoll_1_Number, 0);
  int c23 = account::GetInt(key::kRoll_23_Number, 0);
  const int r = eng::Random::Range(0, 100);
  const int L = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1;
  int result = 1;
  if (L <= 20) {
    if (c1 >= 3)
      result = r >= 76 ? 3 : 2;
    else if (r >= 76 && c23 <= 2)
      result = r > 90 ? 3 : 2;
  } else if (L <= 50) {
    if (c1 >= 5)
      result = r >= 76 ? 3 : 2;
    else if (r > 70 && c23 < 5)
      result = r > 90 ? 3 : 2;
  } else if (L <= 100) {
    if (c1 >= 5)
      result = r >= 51 ? 3 : 2;
    else if (r > 65 && c23 < 5)
      result = r > 85 ? 3 : 2;
  } else {
    if (c1 >= 5)
      result = r >= 41 ? 3 : 2;
    else if (r > 65 && c23 < 5)
      result = r > 85 ? 3 : 2;
  }
  // Each result extends its own streak and clears the other, so one of the counters is always 0
  // afterwards.
  if (result == 1) {
    c1 += 1;
    c23 = 0;
  } else {
    c23 += 1;
    c1 = 0;
  }
  account::SetInt(key::kRoll_1_Number, c1);
  account::SetInt(key::kRoll_23_Number, c23);
  // Saved on every draw, so a restart does not reset the streaks.
  account::Save();
  return result;
}

// Raises a card by 1 to 3 levels, with better odds at higher player levels. The last two digits of
// the id are the card's level, the rest its kind: card 301 at level 80 with r = 95 becomes 303.
int ConfigManager::GetLuckCrad(int level_1_card_id) const {
  const int L = BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1;
  const int r = eng::Random::Range(0, 100);
  int d;
  if (L <= 50)
    d = 1;
  else if (L <= 100)
    d = r >= 90 ? 2 : 1;
  else if (L <= 150)
    d = r >= 80 ? 2 : 1;
  else if (L <= 200)
    d = r >= 60 ? 2 : 1;
  else if (L <= 250)
    d = r < 30 ? 1 : (r >= 90 ? 3 : 2);
  else
    d = r >= 80 ? 3 : 2;
  const int limit = TeamCounts::Current() ? TeamCounts::Current()->LevelMaxLimit() : 7;
  int id = level_1_card_id + d;
  // Caps the level within the same kind: with limit 7, 306 plus 2 gives 308 and comes back as 307.
  if (id % 100 > limit) id = (level_1_card_id / 100) * 100 + limit;
  // Below level 50 the card is returned unchanged, though the random number has been drawn by
  // then.
  return L >= 50 ? id : level_1_card_id;
}

}  // namespace gs
