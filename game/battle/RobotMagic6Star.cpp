#include "game/battle/RobotMagic6Star.h"

#include "engine/core/GameObject.h"
#include "game/battle/RobotArcher.h"
#include "game/presentation/EffectManager.h"

namespace gs {

void RobotMagic6Star::BattleStart() {
  RobotArcher6Star::BattleStart();
  CombatHooks::SetCameraRadiusOffset(3);
}

void RobotMagic6Star::AttackEnemy() {
  mCurrentCD = mAttackCD;
  FindAttackTarget();
  RobotBase* target = mAttackTarget.Get();
  if (!target || target->mIsDead) return;
  const eng::Vec3 d = target->position() - position();
  const float damage = RobotArcher::FalloffDamage(mDamage, glm::dot(d, d));
  if (EffectManager* fx = EffectManager::mInstance)
    fx->FireAMagic(position(), target->position(), gameObject()->layer(), damage, kScale, kExplosionScale, kRadius);
  Trigger("Attack");
}

}  // namespace gs
