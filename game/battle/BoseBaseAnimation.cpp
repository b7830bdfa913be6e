/*
 * Passes animation events from a boss's animator on to the boss. Bind ties each event name to a
 * forwarder, and the forwarder looks up mBossBase only when the event fires, so the boss may be
 * assigned after Bind; with no boss the event is dropped.
 */
#include "game/battle/BoseBaseAnimation.h"

#include "engine/anim/Animator.h"
#include "game/battle/BossBase.h"

namespace gs {

void BoseBaseAnimation::BossAttack1Hit() {
  if (BossBase* b = mBossBase.Get()) b->BossAttack1Hit();
}
void BoseBaseAnimation::BossAttack2Hit() {
  if (BossBase* b = mBossBase.Get()) b->BossAttack2Hit();
}
void BoseBaseAnimation::BossAttack3Hit() {
  if (BossBase* b = mBossBase.Get()) b->BossAttack3Hit();
}
void BoseBaseAnimation::BossAttackFinish() {
  if (BossBase* b = mBossBase.Get()) b->BossAttackFinish();
}
void BoseBaseAnimation::BossDieFinish() {
  if (BossBase* b = mBossBase.Get()) b->BossDieFinish();
}

void BoseBaseAnimation::Bind(eng::Animator* animator) {
  if (!animator) return;
  eng::Ref<BoseBaseAnimation> self(this);
  auto on = [&](const char* name, void (BoseBaseAnimation::*op)()) {
    // The callback holds a Ref rather than a bare pointer, so an event that fires after this
    // component is destroyed does nothing.
    animator->RegisterEvent(
        name,
        [self, op] {
          if (BoseBaseAnimation* a = self.Get()) (a->*op)();
        },
        this);
  };
  on("BossAttack1Hit", &BoseBaseAnimation::BossAttack1Hit);
  on("BossAttack2Hit", &BoseBaseAnimation::BossAttack2Hit);
  on("BossAttack3Hit", &BoseBaseAnimation::BossAttack3Hit);
  on("BossAttackFinish", &BoseBaseAnimation::BossAttackFinish);
  on("BossDieFinish", &BoseBaseAnimation::BossDieFinish);
}

}  // namespace gs
