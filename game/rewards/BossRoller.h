#pragma once
// The two-wheel team roller of the boss win panel: one wheel draws the team kind, the other its
// star level, from the weighted sets of the boss roller table (one row per boss of a chapter; the
// last row serves every boss beyond the table). The first roll uses the first-roll star weights,
// a reroll the reroll weights. "Roll" spins the wheels; the roll animation calls SetRollNumber()
// when they stop and RollFinish() at its end. Each call-back acts once per roll.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ConfigRecords.h"
#include "game/roster/UiSprite.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng

namespace gs {

class BattleWinBossPanel;

class BossRoller : public eng::Component {
 public:
  enum class Phase { Idle, Rolling, Stopped, Finished };

  std::vector<eng::Ref<eng::Image>> mImage1List;  // the kind wheel; element 0 shows the result
  std::vector<eng::Ref<eng::Image>> mImage2List;  // the star wheel; element 0 shows the result
  eng::Ref<eng::Animator> mAnimator;              // trigger "Roll"
  std::vector<UiSprite> mRobotSpriteList;         // kind pictures, index = kind - 1
  std::vector<UiSprite> mStarSpriteList;          // star pictures, index = star - 1
  // Captions written into a wheel image's first Text child, if it has one: kind names by kind - 1;
  // a star image shows its star count.
  std::vector<std::string> mRobotNameList;
  int mRollTime = 0;  // rolls since the panel opened: 1 after the first, 2 after the reroll
  BossRollerConfig mConfig;
  int mResultRobot = 1;  // drawn kind
  int mStarResult = 1;   // drawn star level
  eng::Ref<BattleWinBossPanel> mBattleWinBossPanel;

  void StartRoll();
  void SetRollNumber();
  void RollFinish();
  Phase phase() const { return mPhase; }
  // Back to the state of a panel just opened.
  void ResetRolls();

  // Index drawn by weight: r uniform in 0..sum-1, the first entry whose running sum reaches r + 1.
  // Negative weights count 0; with no positive weight, entry 0.
  static int WeightedPick(const std::vector<int>& weights);
  // Row min(boss_index, n) counted from 1 (rows before the first serve index 1); none when empty.
  static const BossRollerConfig* ChooseConfig(const std::vector<BossRollerConfig>& list, int boss_index);

  void Awake() override;
  void Update() override;
  static constexpr float kFaceStep = 0.08f;  // seconds per face while the wheels turn

 private:
  void ShowKind(size_t index, int kind);
  void ShowStar(size_t index, int star);
  Phase mPhase = Phase::Idle;
  float mSpin = 0;
  int mFace = 0;
};

}  // namespace gs
