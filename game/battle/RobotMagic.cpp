#include "game/battle/RobotMagic.h"

#include "engine/core/GameObject.h"
#include "game/presentation/EffectManager.h"

namespace gs {

void RobotMagic::AttackEnemy() {
  float damage = 0;
  RobotBase* target = AimAtTarget(damage);
  if (!target) return;
  PlayAnim("attack");
  if (EffectManager* fx = EffectManager::mInstance)
    fx->FireAMagic(position(), target->position(), gameObject()->layer(), damage, kScale, kExplosionScale, kRadius);
}

}  // namespace gs
