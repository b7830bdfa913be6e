#pragma once
// Sits on a boss's animated body and receives the animation events of its clips; each one only
// calls the same operation of the boss. Bind() registers the five events on an animator.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
}

namespace gs {

class BossBase;

class BoseBaseAnimation : public eng::Component {
 public:
  eng::Ref<BossBase> mBossBase;
  bool WantsUpdates() const override { return false; }

  void BossAttack1Hit();
  void BossAttack2Hit();
  void BossAttack3Hit();
  void BossAttackFinish();
  void BossDieFinish();

  // Registers "BossAttack1Hit" … "BossDieFinish" on `animator`, owned by this component.
  void Bind(eng::Animator* animator);
};

}  // namespace gs
