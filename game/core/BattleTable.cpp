/*
 * Builds the facts of one battle and books its win. PrepaireBattle copies level and chapter from
 * the account into the members, has ConfigManager refresh its boss figures, then takes stage,
 * enemy and colour from the level table, or draws them at random past its end. RecordBattleWin
 * raises the levels stored in the account and leaves mLevel and mChapterLevel as they were, so the
 * next battle needs PrepaireBattle again.
 */
#include "game/core/BattleTable.h"

#include "engine/core/Random.h"
#include "engine/core/log/Log.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/ConfigManager.h"
#include "game/core/TeamCounts.h"

namespace gs {

BattleTable* BattleTable::mInstance = nullptr;

BattleTable::BattleTable() { mInstance = this; }
BattleTable::~BattleTable() {
  // A newer table may have taken the pointer already; only the current one clears it.
  if (mInstance == this) mInstance = nullptr;
}

namespace {
// "05" and any unknown id share the chapter 5 counter, the same fallback RecordBattleWin uses.
std::string ChapterLevelKey(const std::string& chapter) {
  if (chapter == "01") return key::kChapter01Level;
  if (chapter == "02") return key::kChapter02Level;
  if (chapter == "03") return key::kChapter03Level;
  if (chapter == "04") return key::kChapter04Level;
  return key::kChapter05Level;
}
}  // namespace

std::string BattleTable::LevelCaption(int level) {
  if (level % 100 == 0 && level >= 80) return "Boss Level";
  return "Level " + std::to_string(level);
}

bool BattleTable::IsBossBattle() const {
  // Levels count from 1 and mCurrentBossStage is a row index from 0: a boss in row 9 is fought at
  // chapter level 10.
  return ConfigManager::mInstance && mChapterLevel == ConfigManager::mInstance->mCurrentBossStage + 1;
}

void BattleTable::PrepaireBattle() {
  mLevel = account::GetInt(key::kLevel, 1);
  int m;
  if (auto chapter = account::Get(key::kCurrentChapter)) {
    mChapter = *chapter;
    m = account::GetInt(ChapterLevelKey(mChapter), 1);
  } else {
    m = mLevel;
    mChapter = "01";
  }
  mScore = 0;
  // Has to be set before the boss figures are refreshed, which read it through mInstance; that is
  // also why another instance skips the refresh.
  mChapterLevel = m;

  ConfigManager* cfg = ConfigManager::mInstance;
  // The boss stage figures of the chapter being built: after a chapter switch the last ones
  // belong to the other chapter.
  if (cfg && this == mInstance) cfg->UpdateCurrentBossStageInfo();
  const int k = kEnemyColorCount;
  if (cfg && !cfg->mLevelConfig.empty()) {
    const auto& rows = cfg->mLevelConfig;
    const int n = static_cast<int>(rows.size());
    // Level m uses row m - 1. A colour outside 0..k-1 in that row asks for a random one.
    if (m <= n) {
      const LevelConfig& row = rows[std::max(0, m - 1)];
      mStageName = row.mStageName;
      mEnemyName = row.mEnemyName;
      mEnemyColor = (row.mColor >= 0 && row.mColor < k) ? row.mColor : eng::Random::Range(0, k);
    } else if (m == cfg->mCurrentBossStage + 1) {
      mStageName = rows[n - 1].mStageName;
      mEnemyColor = eng::Random::Range(0, k);
      // Counts boss rows back from the end: a = 0 takes the last boss, a = 1 the one before it.
      const int a = eng::Random::Range(0, 4);
      int seen = 0;
      for (int i = n - 1; i >= 0; --i) {
        if (!rows[i].IsBoss()) continue;
        if (seen++ == a) {
          mEnemyName = rows[i].mEnemyName;
          break;
        }
      }
    } else {
      // The stage and the enemy are drawn separately, so they can come from different rows; a = 1
      // gives the last row's stage.
      const int a = eng::Random::Range(1, 20);
      mStageName = rows[std::max(0, n - a)].mStageName;  // short tables reuse their first row
      const int b = eng::Random::Range(0, 4);
      int seen = 0;
      for (int i = n - 1; i >= 0; --i) {
        if (rows[i].IsBoss()) continue;
        if (seen++ == b) {
          mEnemyName = rows[i].mEnemyName;
          break;
        }
      }
      mEnemyColor = eng::Random::Range(0, k);
    }
  }
  // Comes last so that it wins over both the table's enemy and a drawn one.
  if (!mForceEnmeyName.empty()) mEnemyName = mForceEnmeyName;
  eng::Log::Info("PrepaireBattle: {} - {}", mStageName, mEnemyName);
}

void BattleTable::RecordBattleWin() {
  ConfigManager* cfg = ConfigManager::mInstance;
  if (!cfg) return;
  const int level = account::GetInt(key::kLevel, 1) + 1;
  if (!account::Has(key::kCurrentChapter)) {
    // Without a stored chapter the whole run counts as chapter 1, so its level equals the global
    // one.
    cfg->RecordCurrentChapter(level, level, 1, "01", 1, 1, 1);
    return;
  }
  int ch1 = account::GetInt(key::kChapter01Level, 1);
  int ch2 = account::GetInt(key::kChapter02Level, 1);
  int ch3 = 1, ch4 = 1, ch5 = 1;
  // The levels of chapters 3 to 5 are written together, so the key for chapter 3 stands for all
  // three.
  if (account::Has(key::kChapter03Level)) {
    ch3 = account::GetInt(key::kChapter03Level, 1);
    ch4 = account::GetInt(key::kChapter04Level, 1);
    ch5 = account::GetInt(key::kChapter05Level, 1);
  }
  const std::string stored = account::GetString(key::kCurrentChapter);
  if (stored == "01")
    ++ch1;
  else if (stored == "02")
    ++ch2;
  else if (stored == "03")
    ++ch3;
  else if (stored == "04")
    ++ch4;
  else
    ++ch5;
  cfg->RecordCurrentChapter(level, ch1, ch2, mChapter, ch3, ch4, ch5);
}

int BattleTable::GetStageMoney() const {
  const TeamCounts* teams = TeamCounts::Current();
  // Ten coins per enemy, so 12 enemies give 120; without team counts a flat 100.
  return teams ? 10 * teams->GetEnemyNumber() : 100;
}

}  // namespace gs
