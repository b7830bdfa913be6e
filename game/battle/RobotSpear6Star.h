#pragma once
// The six-star spear champion: once something of the other side touches it, it thrusts into a
// box in front of it (centre and turn of mLeftPoint, half extents mFireBox), throwing and
// damaging everything of the other side inside.
#include "game/battle/BossBase.h"

namespace gs {

class RobotSpear6Star : public BossBase {
 public:
  eng::Ref<ParticleBurst> mAttackParticle;
  eng::Ref<eng::Transform> mLeftPoint;
  eng::Vec3 mFireBox{0.5f, 2, 3};  // half extents of the thrust box, metres

  static constexpr float kPush = 250;

  void BattleStart() override;
  void AttackEnemy() override;
  void IAmDead() override;
  void BossAttack1Hit() override;

  void BattleStartGame();
};

}  // namespace gs
