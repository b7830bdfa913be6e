/*
 * Gets target and damage from the inherited aiming, then passes one magic ball to the current
 * BattleEvents; no target means no attack.
 */
#include "game/battle/RobotMagic.h"

#include "engine/core/GameObject.h"
#include "game/battle/BattleEvents.h"

namespace gs {

void RobotMagic::AttackEnemy() {
  float damage = 0;
  RobotBase* target = AimAtTarget(damage);
  if (!target) return;
  PlayAnim("attack");
  if (BattleEvents* ev = BattleEvents::Current())
    ev->Throw(ThrowKind::magic, position(), target->position(), gameObject()->layer(), damage, kScale,
              kExplosionScale, kRadius);
}

}  // namespace gs
