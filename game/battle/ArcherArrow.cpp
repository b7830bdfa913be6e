/*
 * Flies a projectile along a timed arc and ends the flight through a virtual landing call.
 * FireAnArrow stores the end points and resets the clock, Update moves the object until the flight
 * time is used up, and HitGround frees and hides it. BlastArea is the shared area damage for
 * projectiles that hurt where they land.
 */
#include "game/battle/ArcherArrow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/RobotBase.h"

namespace gs {

void ArcherArrow::FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, float scale) {
  mScale = scale;
  mIsInUse = true;
  gameObject()->SetActive(true);
  transform()->SetLocalScale(eng::Vec3(scale));
  transform()->SetPosition(from);
  if (glm::length(to - from) > 1e-5f) transform()->LookAt(to);
  mCurrentFlySpeed = 0;
  // 50 metres at speed 25 take 2 seconds; a speed of 0 gives time 0, which lands on the next
  // Update.
  mFlyTime = mFlySpeed > 0 ? glm::distance(from, to) / mFlySpeed : 0;
  mFrom = from;
  mTo = to;
  mFlying = true;
  if (eng::Transform* t = mArrawTransform.Get()) t->SetLocalEulerAngles(mArrowRotationUp);
}

void ArcherArrow::Update() {
  if (!mFlying) return;
  mCurrentFlySpeed += eng::Time::deltaTime();
  const float f = mFlyTime > 0 ? std::clamp(mCurrentFlySpeed / mFlyTime, 0.0f, 1.0f) : 1.0f;
  // One jump: straight along the ground line, a parabola of height mJumpHeight on top.
  eng::Vec3 p = mFrom + (mTo - mFrom) * f;
  // The factor 4 makes the peak exactly mJumpHeight at f = 0.5. With height 6, f = 0.25 adds 4.5.
  p.y += mJumpHeight * 4 * f * (1 - f);
  transform()->SetPosition(p);
  if (eng::Transform* t = mArrawTransform.Get()) t->SetLocalEulerAngles(mArrowRotationUp * (1 - 2 * f));
  if (f >= 1) {
    // Cleared before the landing call so that one flight lands once.
    mFlying = false;
    HitGround(gameObject());
  }
}

void ArcherArrow::OnDisable() { mFlying = false; }

void ArcherArrow::HitGround(eng::GameObject* obj) {
  // Freed before the check, so the pool gets the projectile back even when the object is gone.
  mIsInUse = false;
  if (!obj || obj->IsDestroyed()) return;
  if (BattleEvents* ev = BattleEvents::Current())
    ev->Effect(BattleEffect::meleeHit, obj->transform()->position(), 1);
  obj->SetActive(false);
}

int ArcherArrow::BlastArea(const eng::Vec3& center, float radius, int layer, float damage, float push_force) {
  int hits = 0;
  for (eng::Collider* c : eng::Physics::OverlapSphere(center, radius, eng::Physics::kAllLayers)) {
    eng::GameObject* go = c ? c->gameObject() : nullptr;
    if (!go || go->IsDestroyed() || go->layer() == layer) continue;
    RobotBase* unit = go->GetComponent<RobotBase>();
    if (!unit) continue;
    unit->TakeDamage(damage);
    ++hits;
    if (push_force <= 0) continue;
    if (eng::Rigidbody* rb = unit->mRigidbody.Get()) {
      eng::Vec3 away = unit->position() - center;
      const float len = glm::length(away);
      // Dividing by the length keeps the push equally strong at any distance; a unit exactly at
      // the centre has no direction and gets none.
      if (len > 1e-5f) rb->AddForce(away * (push_force / len), eng::ForceMode::Force);
    }
  }
  return hits;
}

}  // namespace gs
