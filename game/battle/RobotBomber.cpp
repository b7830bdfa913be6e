#include "game/battle/RobotBomber.h"

#include "engine/core/GameObject.h"
#include "game/presentation/EffectManager.h"

namespace gs {

void RobotBomber::BattleStart() {
  RobotArcher::BattleStart();
  CombatHooks::SetCameraRadiusOffset(3);
}

void RobotBomber::AttackEnemy() {
  float damage = 0;
  RobotBase* target = AimAtTarget(damage);
  if (!target) return;
  PlayAnim("attack");
  if (EffectManager* fx = EffectManager::mInstance)
    fx->FireABomb(position(), target->position(), gameObject()->layer(), damage, kScale, kExplosionScale, kRadius);
}

}  // namespace gs
