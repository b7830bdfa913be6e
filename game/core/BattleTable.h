#pragma once
// Per-battle state, prepared from the account and the chapter's level table before each battle.
#include <string>

#include "engine/core/Component.h"
#include "game/core/GameTypes.h"

namespace gs {

class BattleTable : public eng::Component {
 public:
  static BattleTable* mInstance;
  BattleTable();
  ~BattleTable() override;
  bool WantsUpdates() const override { return false; }

  int mLevel = 1;
  int mChapterLevel = 1;
  std::string mChapter = "01";
  std::string mStageName = "Stage_01";
  std::string mEnemyName;
  int mEnemyColor = -1;
  ArrowResult mArrowResult = ArrowResult::ooops;
  float mArrowAngle = 0;
  int mScore = 0;
  std::string mForceEnmeyName;  // a test setting: replaces every battle's enemy formation
  int mLastLoseLevel = 0;
  int mLoseCount = 0;
  int mUnlockChapter02Level = 99;
  int mUnlock6Level = 80;

  void PrepaireBattle();
  void RecordBattleWin();
  int GetStageMoney() const;
  // The boss test used everywhere.
  bool IsBossBattle() const;
  // The level as the player reads it, on the main screen and in the battle alike: "Level {L}"
  // with L the account's level, "Boss Level" at multiples of 100 from 80 on.
  static std::string LevelCaption(int level);
  std::string LevelCaption() const { return LevelCaption(mLevel); }
};

}  // namespace gs
