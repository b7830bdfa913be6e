/*
 * Extends the six-star archer's start with a camera offset and supplies magic-ball figures to its
 * shared throw.
 */
#include "game/battle/RobotMagic6Star.h"

#include "game/battle/BattleEvents.h"

namespace gs {

void RobotMagic6Star::BattleStart() {
  RobotArcher6Star::BattleStart();
  if (BattleEvents* ev = BattleEvents::Current()) ev->SetCameraRadiusOffset(3);
}

void RobotMagic6Star::AttackEnemy() { ThrowAtTarget(ThrowKind::magic, kScale, kExplosionScale, kRadius); }

}  // namespace gs
