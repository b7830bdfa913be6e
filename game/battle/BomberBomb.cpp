/*
 * Shows the blast effect where the bomb lands, sized by expScale().
 */
#include "game/battle/BomberBomb.h"

#include "game/battle/BattleEvents.h"

namespace gs {

void BomberBomb::Explode(const eng::Vec3& at) {
  if (BattleEvents* ev = BattleEvents::Current()) ev->Effect(BattleEffect::bombExplosion, at, expScale());
}

}  // namespace gs
