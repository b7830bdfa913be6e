#include "game/battle/BomberBomb.h"

#include "game/presentation/EffectManager.h"

namespace gs {

void BomberBomb::Explode(const eng::Vec3& at) {
  if (EffectManager* fx = EffectManager::mInstance) fx->BombExplosion(at, expScale());
}

}  // namespace gs
