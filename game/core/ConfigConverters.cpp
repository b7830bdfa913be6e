/*
 * Turns table text into the lists held by ConfigManager. Each converter splits its text into
 * lines, reads fields by position through TableLine and skips rows too short for the fields it
 * needs. A TableError leaves the converter and is caught in ConfigManager::Create. The level and
 * chapter converters replace their lists and can be run again; the others append, so a second run
 * would double their rows.
 */
#include "game/core/ConfigConverters.h"

#include "game/core/ConfigManager.h"
#include "game/core/TableText.h"

namespace gs::converter {
namespace {
// Does not check the pointer: each converter returns early when there is no manager, before
// calling this.
ConfigManager& Manager() { return *ConfigManager::mInstance; }
}  // namespace

void CommonConfig::OnLoadedConverter() {
  if (!ConfigManager::mInstance) return;
  ConfigManager& m = Manager();
  const auto lines = getAllLine(mConfigFile);
  // Lines are addressed by fixed position here, so a missing one cannot be skipped as a short row
  // is elsewhere. Lines after the sixth are ignored.
  if (lines.size() < 6)
    throw TableError(mConfigName, static_cast<int>(lines.size()), "the common table needs six lines");
  const TableLine speeds(mConfigName, 0, lines[0]);
  m.mUnitSpeed = speeds.Float(0, "unit speed");
  m.mUnitPerfectSpeed = speeds.Float(1, "perfect speed");
  for (float f : TableLine(mConfigName, 1, lines[1]).Floats("power factor")) m.mUnitPowerFactor.push_back(f);
  for (int v : TableLine(mConfigName, 2, lines[2]).Ints("unlock level")) m.mUnitUnLockLevel.push_back(v);
  for (int line = 3; line <= 4; ++line)
    for (int v : TableLine(mConfigName, line, lines[line]).Ints("cell id")) m.mUnitUnLockOrder.push_back(v);
  for (float f : TableLine(mConfigName, 5, lines[5]).Floats("arrow angle")) m.mPerfectAngle.push_back(f);
}

void RobotConfig::OnLoadedConverter() {
  if (!ConfigManager::mInstance) return;
  ConfigManager& m = Manager();
  const auto units = getAllLine(mConfigFile);
  for (size_t i = 0; i < units.size(); ++i) {
    const TableLine row(mConfigName, static_cast<int>(i), units[i]);
    // Field 5 is the last one read, so a row needs six fields. Fields 1 and 2 are not used.
    if (row.size() <= 5) continue;
    gs::RobotConfig r;
    r.mID = row.Int(0, "unit id");
    r.mHp = row.Float(3, "health");
    r.mDamage = row.Float(4, "damage");
    r.mAttackRate = row.Float(5, "attack rate");
    m.mRobotConfig.push_back(r);
  }
  // Weights are stored by position without an id: a row skipped for being short moves the
  // following weights up one place.
  const auto weights = getAllLine(mGetPercentConfigFile);
  for (size_t i = 0; i < weights.size(); ++i) {
    const TableLine row(mGetPercentConfigName, static_cast<int>(i), weights[i]);
    if (row.size() <= 2) continue;
    m.mUnitGetPercent.push_back(row.Int(2, "draw weight"));
  }
}

void LevelConfig::OnLoadedConverter() {
  if (!ConfigManager::mInstance) return;
  ConfigManager& m = Manager();
  std::vector<gs::LevelConfig> rows;
  int bosses = 0;
  // Stays -1 when the table has no boss, which makes mBossLastStage 1 below.
  int last_boss_line = -1;
  const auto lines = getAllLine(mConfigFile);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TableLine row(mConfigName, static_cast<int>(i), lines[i]);
    if (row.size() <= 3) continue;
    gs::LevelConfig r;
    r.mStageName = row.Text(1);
    r.mEnemyName = row.Text(2);
    r.mColor = row.Int(3, "colour");
    // The fifth field is optional; a row of four fields keeps the default boss name.
    if (row.size() > 4) r.mBossName = row.Text(4);
    if (r.IsBoss()) {
      ++bosses;
      last_boss_line = static_cast<int>(i);
    }
    rows.push_back(std::move(r));
  }
  // Parsed in full before anything is replaced, so a bad table leaves the last good one.
  m.mLevelConfig = std::move(rows);
  m.mBossTotalNumber = bosses;
  // Counted from 1: a last boss on line index 79 gives 80.
  m.mBossLastStage = last_boss_line + 1 > 0 ? last_boss_line + 1 : 1;
}

void ChapterConfig::OnLoadedConverter() {
  if (!ConfigManager::mInstance) return;
  std::vector<gs::ChapterConfig> rows;
  const auto lines = getAllLine(mConfigFile);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Matches only at the very start of the line, so an indented "//" is parsed as data.
    if (lines[i].rfind("//", 0) == 0) continue;
    const TableLine row(mConfigName, static_cast<int>(i), lines[i]);
    if (row.size() <= 3) continue;
    gs::ChapterConfig c;
    c.mID = row.Text(0);
    c.mHpPowerUp = row.Float(1, "health factor");
    c.mDamagePowerUp = row.Float(2, "damage factor");
    c.mGold = row.Int(3, "coins per kill");
    rows.push_back(std::move(c));
  }
  // Reached only when every row has parsed, so an error leaves the earlier list in place.
  Manager().mChapterConfig = std::move(rows);
}

void BossConfig::OnLoadedConverter() {
  if (!ConfigManager::mInstance) return;
  ConfigManager& m = Manager();
  const auto lines = getAllLine(mConfigFile);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Cutting at the quotes puts the quoted texts at odd positions: a"1,2"b gives a, then 1,2,
    // then b. Five quoted lists therefore sit at 1, 3, 5, 7 and 9, and their inner separators are
    // left for ParseIntList.
    const auto pieces = SplitFields(lines[i], '"');
    if (pieces.size() <= 9) continue;
    // Passed along so that an error in a list can name the table and line; no field is read from
    // it.
    const TableLine where(mConfigName, static_cast<int>(i), lines[i]);
    BossRollerConfig b;
    b.mTypeSetInt = ParseIntList(where, pieces[1], "kind set");
    b.mTypeRateInt = ParseIntList(where, pieces[3], "kind weights");
    b.mStarSet = pieces[5];
    b.mStarSetInt = ParseIntList(where, pieces[5], "star set");
    b.mFirstRate = pieces[7];
    b.mFirstRateInt = ParseIntList(where, pieces[7], "first-roll weights");
    b.mRerollRate = pieces[9];
    b.mRerollRateInt = ParseIntList(where, pieces[9], "re-roll weights");
    m.mBossRollerConfigList.push_back(std::move(b));
  }
}

void LevelUpSixConfig::OnLoadedConverter() {
  if (!ConfigManager::mInstance) return;
  ConfigManager& m = Manager();
  const auto lines = getAllLine(mConfigFile);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TableLine row(mConfigName, static_cast<int>(i), lines[i]);
    if (row.size() < 4) continue;
    record::LevelUpSix s;
    s.mID_Five = row.Int(0, "five-star id");
    s.mPrice = row.Int(1, "price");
    s.mID_Six = row.Int(2, "six-star id");
    s.mUnLockSix = row.Int(3, "unlock level");
    // GetSixConfig returns the first match, so of two rows with the same five-star id the earlier
    // one counts.
    m.mLevelUpSix.push_back(s);
  }
}

void LevelDiffConfig::OnLoadedConverter() {
  if (!ConfigManager::mInstance) return;
  ConfigManager& m = Manager();
  const auto lines = getAllLine(mConfigFile);
  for (size_t i = 0; i < lines.size(); ++i) {
    const TableLine row(mConfigName, static_cast<int>(i), lines[i]);
    if (row.size() <= 5) continue;
    LevelDiff d;
    // Field 0 is not read, so mDiffList[0] holds field 1.
    for (size_t f = 1; f <= 5; ++f) d.mDiffList.push_back(row.Float(f, "difficulty"));
    m.mLevelDiffConfig.push_back(std::move(d));
  }
}

}  // namespace gs::converter
