#pragma once
// Owns the parsed balance tables and the chapter/level progression rules built on them.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ConfigRecords.h"

namespace gs {

class CSVConverter;
namespace converter {
class LevelConfig;
}

class ConfigManager : public eng::Component {
 public:
  static ConfigManager* mInstance;
  ConfigManager();
  ~ConfigManager() override;
  bool WantsUpdates() const override { return false; }

  std::vector<eng::Ref<CSVConverter>> mCSVConverterList;
  float mUnitSpeed = 1;
  float mUnitPerfectSpeed = 0;
  std::vector<float> mUnitPowerFactor;
  std::vector<int> mUnitUnLockLevel;
  std::vector<int> mUnitUnLockOrder;
  std::vector<float> mPerfectAngle;
  std::vector<int> mUnitGetPercent;
  float mAdCDInSecond = 3600;
  std::vector<LevelConfig> mLevelConfig;
  std::vector<RobotConfig> mRobotConfig;
  int mBossTotalNumber = 0;
  int mBossLastStage = 0;
  int mCurrentBossIndex = 1;
  int mCurrentBossStage = 1;
  int mCurrentBossStartStage = 1;
  std::vector<BossRollerConfig> mBossRollerConfigList;
  std::vector<eng::Ref<converter::LevelConfig>> mCSVLevelConfigList;
  std::vector<ChapterConfig> mChapterConfig;
  std::optional<ChapterConfig> mCurrentChapterConfig;
  std::vector<record::LevelUpSix> mLevelUpSix;
  std::vector<LevelDiff> mLevelDiffConfig;

  // Set when a table failed to parse: the message names table, line and field. The game does
  // not go on with a half-read configuration.
  std::optional<std::string> mLoadError;

  // Runs the converters and selects the stored chapter (done in Awake).
  void Create();

  const RobotConfig* GetRobotConfig(int robot_id) const;
  const record::LevelUpSix* GetSixConfig(int robot_id) const;
  std::optional<ChapterConfig> GetCurrentChapterConfig() const;

  void RecordCurrentChapter(int level, int chapter_01_level, int chapter_02_level,
                            const std::string& current_chpater, int chapter_03_level, int chapter_04_level,
                            int chapter_05_level);
  void ChangeChapter(int chapter_index);
  void CheckChapterData();
  void UpdateCurrentBossStageInfo();
  int GetGetTeamMoneyPrice(int stage_money) const;
  int GetGetGridMoneyPrice(int stage_money) const;
  int GetRollerNumber();
  int GetLuckCrad(int level_1_card_id) const;

  // Chapter advance at global levels 81, 161, 241 and 321, also when the rebuild after that win
  // never ran (a quit on the win panel): the chapter a level belongs to is opened once, kept in
  // Account.ChapterAdvanced, so a chapter the player picks later stays. Returns whether it changed chapter.
  static int ChapterOfLevel(int level);  // chapter index 0..4 of a global level
  bool ApplyChapterAdvance();

  // The price rules without the scene: what the game charges at this level, team count, stage
  // money, chapter and boss flag. Never below 1 coin.
  static int TeamPrice(int level, int bought, int stage_money, const std::string& chapter, bool boss_level);
  static int GridPrice(int level, int bought, int stage_money, int enemy_units, bool boss_level);

 protected:
  void Awake() override;

 private:
  // Makes chapter `chapter_index`'s level table (and chapter row) the current one.
  void LoadChapterTable(int chapter_index);
};

}  // namespace gs
