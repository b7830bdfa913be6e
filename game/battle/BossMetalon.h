#pragma once
// Heavy armoured brute: single hammer blows at its victim, and every fourth attack a stomp that
// hits everything touching it. It only strikes a victim within 5 m; otherwise it looks again
// every 0.3 s.
#include "game/battle/BossBase.h"

namespace gs {

class BossMetalon : public BossBase {
 public:
  static constexpr float kReach = 5;
  static constexpr float kRetrySeconds = 0.3f;

  void AttackEnemy() override;
  void BossAttack1Hit() override;  // single blow at the victim, damage 0.1 s later
  void BossAttack2Hit() override;  // stomp on the contact list

  int attackCount() const { return mAttackCount; }

 private:
  int mAttackCount = 0;
};

}  // namespace gs
