#pragma once
// The six-star soldier (and warrior) champion: once something of the other side touches it, it
// swings both arms in turn, each blow hitting everything within mAttackRange of the fist.
// Its fall pays a kill reward into the battle score, like an enemy unit's, because no boss-based
// unit counts as a player unit.
#include "game/battle/BossBase.h"

namespace gs {

class RobotSoldier6Star : public BossBase {
 public:
  eng::Ref<ParticleBurst> mAttackParticle;
  float mAttackDistance = 5;  // kept for the template; the fight does not use it
  eng::Ref<eng::Transform> mLeftPoint;
  float mAttackRange = 2;  // radius of a blow, metres
  eng::Ref<eng::Transform> mRightPoint;

  static constexpr float kPush = 250;

  void BattleStart() override;
  void AttackEnemy() override;
  void IAmDead() override;
  void BossAttack1Hit() override;  // left fist
  void BossAttack2Hit() override;  // right fist

  void BattleStartGame();
  // The contact list holds a living enemy: the swing may start.
  bool HasLivingContact() const;

 private:
  void Swing(const eng::Ref<eng::Transform>& fist);
};

}  // namespace gs
