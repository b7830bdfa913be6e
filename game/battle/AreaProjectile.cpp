/*
 * Carries the values of a throw through the inherited flight and spends them on landing: explosion
 * first, then area damage, then a medium vibration.
 */
#include "game/battle/AreaProjectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/RobotBase.h"

namespace gs {

void AreaProjectile::Launch(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                            float exp_scale, float radius) {
  mRadius = radius;
  mExpScale = exp_scale;
  FireAnArrow(from, to, scale);
  mDamage = damage;
  mLayer = layer;
}

// Replaces the base landing without calling it, so no meleeHit effect is shown; the in-use flag
// and hiding must therefore be handled here too.
void AreaProjectile::HitGround(eng::GameObject* obj) {
  mIsInUse = false;
  if (!obj || obj->IsDestroyed()) return;
  const eng::Vec3 at = obj->transform()->position();
  Explode(at);
  BlastArea(at, mRadius, mLayer, mDamage, PushForce());
  if (BattleEvents* ev = BattleEvents::Current()) ev->Vibrate(HitWeight::medium);
  obj->SetActive(false);
}

}  // namespace gs
