/*
 * Aims through the inherited archer code, then hands the current BattleEvents one bomb with its
 * start, landing point and damage already fixed.
 */
#include "game/battle/RobotBomber.h"

#include "engine/core/GameObject.h"
#include "game/battle/BattleEvents.h"

namespace gs {

void RobotBomber::BattleStart() {
  RobotArcher::BattleStart();
  if (BattleEvents* ev = BattleEvents::Current()) ev->SetCameraRadiusOffset(3);
}

void RobotBomber::AttackEnemy() {
  float damage = 0;
  RobotBase* target = AimAtTarget(damage);
  // Without a target neither the clip nor a bomb starts.
  if (!target) return;
  PlayAnim("attack");
  if (BattleEvents* ev = BattleEvents::Current())
    ev->Throw(ThrowKind::bomb, position(), target->position(), gameObject()->layer(), damage, kScale,
              kExplosionScale, kRadius);
}

}  // namespace gs
