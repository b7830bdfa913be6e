/*
 * Shows the magic explosion effect at the blast point, scaled by expScale(), if a BattleEvents is
 * current.
 */
#include "game/battle/MagicBall.h"

#include "game/battle/BattleEvents.h"

namespace gs {

void MagicBall::Explode(const eng::Vec3& at) {
  if (BattleEvents* ev = BattleEvents::Current()) ev->Effect(BattleEffect::magicExplosion, at, expScale());
}

}  // namespace gs
