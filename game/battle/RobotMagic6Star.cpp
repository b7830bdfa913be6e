#include "game/battle/RobotMagic6Star.h"

#include "game/presentation/EffectManager.h"

namespace gs {

void RobotMagic6Star::BattleStart() {
  RobotArcher6Star::BattleStart();
  CombatHooks::SetCameraRadiusOffset(3);
}

void RobotMagic6Star::AttackEnemy() { ThrowAtTarget(&EffectManager::FireAMagic, kScale, kExplosionScale, kRadius); }

}  // namespace gs
