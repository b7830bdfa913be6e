#pragma once
// The six-star archer: a champion on BossBase that fights for the player's team. Every attack is
// a volley of mFireNumber arrows, 0.05–0.15 s apart; each arrow goes to a freshly drawn living
// enemy unit and deals its (distance-falloff) damage at once, spinning the target for 1 s. The
// fire points are used in turn. Base of the bomber and mage champions.
#include <vector>

#include "game/battle/BossBase.h"

namespace gs {

enum class ThrowKind;

class RobotArcher6Star : public BossBase {
 public:
  std::vector<eng::Ref<eng::Transform>> mFirePoint;  // where the arrows leave from, in turn
  int mFireNumber = 7;                               // arrows per volley
  float mLastLockTargetTime = 0;

  void BattleStart() override;
  void AttackEnemy() override;
  void IAmDead() override;
  void ReleaseBattle() override;

  // Figures from the unit table (the rate column is the cool-down), perfect-start effect, and
  // for the archer family the enemy list and the first target.
  virtual void BattleStartGame();
  void FindAttackTarget();
  // One arrow of a volley.
  void FireAnArrow();

  const std::vector<eng::Ref<RobotBase>>& enemyList() const { return mEnemyList; }
  int fireIndex() const { return mFireIndex; }
  const eng::Vec3& arrowStart() const { return mArrowStart; }
  const eng::Vec3& arrowFinish() const { return mArrowFinish; }

 protected:
  std::vector<eng::Ref<RobotBase>> mEnemyList;  // every unit of the other side at battle start

  // The thrower champions' attack: a fresh living target, the falloff damage of its distance, the
  // projectile of `kind` thrown from the champion's own position, then the attack clip.
  void ThrowAtTarget(ThrowKind kind, float scale, float explosion_scale, float radius);

 private:
  int mFireIndex = 0;
  eng::Vec3 mArrowStart{0};
  eng::Vec3 mArrowFinish{0};
};

}  // namespace gs
