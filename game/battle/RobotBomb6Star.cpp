/*
 * Runs the six-star archer's battle start, sets the camera offset afterwards, and leaves aiming to
 * the inherited ThrowAtTarget.
 */
#include "game/battle/RobotBomb6Star.h"

#include "game/battle/BattleEvents.h"

namespace gs {

void RobotBomb6Star::BattleStart() {
  RobotArcher6Star::BattleStart();
  if (BattleEvents* ev = BattleEvents::Current()) ev->SetCameraRadiusOffset(3);
}

void RobotBomb6Star::AttackEnemy() { ThrowAtTarget(ThrowKind::bomb, kScale, kExplosionScale, kRadius); }

}  // namespace gs
