#pragma once
// Rows of the balance tables, as the converters read them.
#include <string>
#include <vector>

namespace gs {

struct LevelConfig {
  std::string mStageName;
  std::string mEnemyName;
  int mColor = -1;        // negative or too large: a random enemy colour
  std::string mBossName;  // non-empty on boss levels
  bool IsBoss() const { return !mBossName.empty(); }
};

struct RobotConfig {
  int mID = 0;
  float mHp = 100;
  float mDamage = 100;
  float mAttackRate = 1;  // attacks per second
};

struct BossRollerConfig {
  std::vector<int> mTypeSetInt;
  std::vector<int> mTypeRateInt;
  std::string mStarSet;
  std::vector<int> mStarSetInt;
  std::string mFirstRate;
  std::vector<int> mFirstRateInt;
  std::string mRerollRate;
  std::vector<int> mRerollRateInt;
};

struct ChapterConfig {
  std::string mID = "01";
  float mHpPowerUp = 1;
  float mDamagePowerUp = 1;
  int mGold = 10;  // coins per enemy unit destroyed
};

// A row of the six-star table. Its own namespace: the six-star upgrade panel has the same name.
namespace record {
struct LevelUpSix {
  int mID_Five = 0;
  int mPrice = 0;
  int mID_Six = 0;
  int mUnLockSix = 0;
};
}  // namespace record

struct LevelDiff {
  std::vector<float> mDiffList;
};

}  // namespace gs
