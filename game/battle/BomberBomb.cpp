#include "game/battle/BomberBomb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/RobotBase.h"
#include "game/presentation/EffectManager.h"

namespace gs {

void BomberBomb::FireABomb(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                           float exp_scale, float radius) {
  mRadius = radius;
  mExpScale = exp_scale;
  FireAnArrow(from, to, scale);
  mDamage = damage;
  mLayer = layer;
}

void BomberBomb::HitGround(eng::GameObject* obj) {
  mIsInUse = false;
  if (!obj || obj->IsDestroyed()) return;
  const eng::Vec3 at = obj->transform()->position();
  if (EffectManager* fx = EffectManager::mInstance) fx->BombExplosion(at, mExpScale);
  BlastArea(at, mRadius, mLayer, mDamage, kPushForce);
  CombatHooks::VibrateMedium();
  obj->SetActive(false);
}

}  // namespace gs
