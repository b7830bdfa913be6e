#pragma once
// Collision shapes. A collider belongs to the nearest Rigidbody on its object or above it; with
// none it is static (it still follows its transform if code moves it). Sizes are in the object's
// local units and scale with the transform. Disabling the component (or deactivating the object)
// takes it out of the world; contacts it had end then, and the other side hears the end.
//
// Triggers (isTrigger) push nothing and report OnTriggerEnter / OnTriggerExit instead of
// OnCollisionEnter / OnCollisionExit. A contact needs at least one side with a Rigidbody; two
// kinematic or kinematic-and-static colliders only meet when one of them is a trigger.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Rigidbody;
namespace physics_internal {
struct ColliderSlot;
struct WorldImpl;
}  // namespace physics_internal

class Collider : public Component {
 public:
  enum class Kind : uint8_t { Box, Sphere, Capsule };

  ~Collider() override;
  bool WantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  Kind kind() const { return mKind; }
  bool isTrigger() const { return mIsTrigger; }
  void SetIsTrigger(bool trigger);  // on a live collider this ends its contacts and starts afresh
  // Offset of the shape from the object's origin, local units.
  const Vec3& center() const { return mCenter; }
  void SetCenter(const Vec3& center);
  // Surface material. Both sides' values are multiplied for a contact (0.6 · 0.6 by default).
  float friction() const { return mFriction; }
  void SetFriction(float friction);
  float bounciness() const { return mBounciness; }  // 0..1
  void SetBounciness(float bounciness);

  // The body this collider moves with, or null when static (or not in a world).
  Rigidbody* attachedRigidbody() const;

 protected:
  explicit Collider(Kind kind) : mKind(kind) {}
  void ShapeChanged();

 private:
  friend struct physics_internal::WorldImpl;
  Kind mKind;
  bool mIsTrigger = false;
  Vec3 mCenter{0};
  float mFriction = 0.6f;
  float mBounciness = 0.0f;
  physics_internal::ColliderSlot* mSlot = nullptr;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  explicit BoxCollider(const Vec3& size) : Collider(Kind::Box), mSize(size) {}
  // Full edge lengths (not half extents).
  const Vec3& size() const { return mSize; }
  void SetSize(const Vec3& size);

 private:
  Vec3 mSize{1};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  explicit SphereCollider(float radius) : Collider(Kind::Sphere), mRadius(radius) {}
  float radius() const { return mRadius; }  // scaled by the largest axis of the object's scale
  void SetRadius(float radius);

 private:
  float mRadius = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Kind::Capsule) {}
  CapsuleCollider(float radius, float height, int direction = 1)
      : Collider(Kind::Capsule), mRadius(radius), mHeight(height), mDirection(direction) {}
  float radius() const { return mRadius; }
  void SetRadius(float radius);
  // End to end, caps included; below 2 · radius the capsule is a sphere.
  float height() const { return mHeight; }
  void SetHeight(float height);
  // Axis of the capsule in local space: 0 = X, 1 = Y (default), 2 = Z.
  int direction() const { return mDirection; }
  void SetDirection(int axis);

 private:
  float mRadius = 0.5f;
  float mHeight = 2.0f;
  int mDirection = 1;
};

}  // namespace eng
