/*
 * Checks the victim's distance before a bite attack, then gathers the units in front and bites
 * them in turn. The first bite lands at once and the rest run from a tween sequence, so they
 * happen after the method has returned.
 */
#include "game/battle/BossSpiderlingVenom.h"

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace gs {

void BossSpiderlingVenom::AttackEnemy() {
  if (VictimWithin(kReach)) {
    StartAttack("Attack1");
    return;
  }
  if (!mAttackTarget) BossFindATarget(false);
  mCurrentCD = kRetrySeconds;
}

void BossSpiderlingVenom::Bite(RobotBase* unit) {
  Strike(unit, position(), 450, 1, mDamage * 2, unit->gameObject()->layer() != mLayer);
}

void BossSpiderlingVenom::BossAttack1Hit() {
  const eng::Transform* front = mFrontArea.Get();
  std::vector<eng::Ref<RobotBase>> bitten;
  for (eng::Collider* c : eng::Physics::OverlapSphere(front ? front->position() : position(), 2)) {
    // The limit counts accepted units, so dead ones and the boss itself use up no bite.
    if (static_cast<int>(bitten.size()) >= kBitesPerAttack) break;
    RobotBase* unit = c ? c->gameObject()->GetComponent<RobotBase>() : nullptr;
    if (!unit || unit->mIsDead || unit == this) continue;  // either side counts
    bitten.emplace_back(unit);
  }
  if (bitten.empty()) return;
  Bite(bitten[0].Get());
  if (bitten.size() == 1) return;
  eng::Ref<BossSpiderlingVenom> self(this);
  eng::Sequence seq = eng::Tweens::Sequence();
  // With four units the bites fall at 0, 0.1, 0.2 and 0.3 s.
  for (size_t i = 1; i < bitten.size(); ++i) {
    seq.AppendInterval(0.1f);
    // Boss or unit can be gone by the time this runs, so both are held as refs and checked again.
    seq.AppendCallback([self, unit = bitten[i]] {
      BossSpiderlingVenom* boss = self.Get();
      RobotBase* u = unit.Get();
      if (boss && u) boss->Bite(u);
    });
  }
  seq.SetTarget(this);
}

}  // namespace gs
