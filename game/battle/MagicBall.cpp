#include "game/battle/MagicBall.h"

#include "game/presentation/EffectManager.h"

namespace gs {

void MagicBall::Explode(const eng::Vec3& at) {
  if (EffectManager* fx = EffectManager::mInstance) fx->MagicExplosion(at, expScale());
}

}  // namespace gs
