#pragma once
// Big twin-fisted robot. Its blows (left radius 2, right radius 1.5) deal double damage to a boss
// and half to any other unit, so as an enemy it is a tank, and as the giant champion on the
// player's side it is the boss-breaker. On the player's side it takes its figures from the unit
// table (the sixth column as seconds between attacks).
#include "game/battle/BossBase.h"

namespace gs {

class BossRobot : public BossBase {
 public:
  static constexpr float kReach = 5;

  eng::Ref<eng::Transform> mLeftPoint;
  eng::Ref<eng::Transform> mRightPoint;
  eng::Ref<ParticleBurst> mEffect_01;
  eng::Ref<ParticleBurst> mEffect_02;

  void BattleStart() override;
  void AttackEnemy() override;
  void BossAttack1Hit() override;  // left fist
  void BossAttack2Hit() override;  // right fist
};

}  // namespace gs
