#include "game/battle/RobotBomb6Star.h"

#include "game/presentation/EffectManager.h"

namespace gs {

void RobotBomb6Star::BattleStart() {
  RobotArcher6Star::BattleStart();
  CombatHooks::SetCameraRadiusOffset(3);
}

void RobotBomb6Star::AttackEnemy() { ThrowAtTarget(&EffectManager::FireABomb, kScale, kExplosionScale, kRadius); }

}  // namespace gs
