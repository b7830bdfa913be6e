#pragma once
// The archer: shoots from the battle start at a random living enemy unit, re-picking when the
// target falls or has been held for 3 seconds. The damage is dealt when it fires, falling off with
// distance; the arrow only shows the shot. Bombers and mages throw area projectiles instead.
#include <vector>

#include "game/battle/RobotBase.h"

namespace gs {

class RobotArcher : public RobotBase {
 public:
  RobotArcher() { mRobotUnitType = RobotUnitType::archer; }

  std::vector<eng::Ref<RobotBase>> mEnemyList;  // every enemy unit at battle start
  eng::Ref<eng::Transform> mFirePoint;          // where the visual arrow leaves from
  float mLastLockTargetTime = 0;                // game time of the last target choice
  eng::Vec3 mArrowStart{0};                     // the last shot's end points
  eng::Vec3 mArrowFinish{0};

  static constexpr float kRelockSeconds = 3;

  void BattleStart() override;
  void AttackEnemy() override;
  void ReleaseBattle() override;

  void FindAttackTarget();
  // Ranged damage for a squared distance: full up to 5, falling linearly to a tenth at 15.
  static float FalloffDamage(float damage, float squared_distance);
  // Every unit of the teams `team` fights, team by team: the archers' targets for the battle.
  static std::vector<eng::Ref<RobotBase>> EnemyUnitsOf(const RobotTeam* team);
  // Drops the fallen and the gone (keeping the order of the rest), then draws one survivor at
  // random; null when nobody is left.
  static RobotBase* DrawLivingEnemy(std::vector<eng::Ref<RobotBase>>& enemies);

 protected:
  // Steps shared with the throwers: resets the timer and checks the target. Returns the target
  // and the damage it would take now, or null when this attack re-picks instead of shooting.
  RobotBase* AimAtTarget(float& damage_out);
};

}  // namespace gs
