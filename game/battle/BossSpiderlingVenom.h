#pragma once
// Six-legged spider bot: bites up to four units in front of it (within 2 m of mFrontArea), one
// after another 0.1 s apart, for double damage. Strikes only a victim within 5 m.
#include "game/battle/BossBase.h"

namespace gs {

class BossSpiderlingVenom : public BossBase {
 public:
  static constexpr float kReach = 5;
  static constexpr float kRetrySeconds = 0.3f;
  static constexpr int kBitesPerAttack = 4;

  eng::Ref<eng::Transform> mFrontArea;

  void AttackEnemy() override;
  void BossAttack1Hit() override;

 private:
  void Bite(RobotBase* unit);
};

}  // namespace gs
