#pragma once
// Cartoon lizard: a front swipe (radius 4 at mFrontArea) and, every fourth attack, a tail slam
// (radius 6). Strikes only a victim within 5 m; without a victim it looks for one, but a fallen
// victim keeps it waiting until the next pick elsewhere.
#include "game/battle/BossBase.h"

namespace gs {

class BossToonLizard : public BossBase {
 public:
  static constexpr float kReach = 5;
  static constexpr float kRetrySeconds = 0.3f;

  eng::Ref<eng::Transform> mFrontArea;
  eng::Ref<ParticleBurst> mHitGroundParticle;

  void AttackEnemy() override;
  void BossAttack1Hit() override;  // swipe
  void BossAttack2Hit() override;  // slam

  int attackCount() const { return mAttackCount; }

 private:
  int mAttackCount = 0;
  eng::Vec3 FrontArea() const;
};

}  // namespace gs
