#pragma once
// A thrown projectile flying one jump arc from a start point to a landing point. The arrow only
// shows the shot (the archer's damage is dealt when it fires); bombs and magic balls derive from
// it and deal area damage on landing. Pooled by the effect manager: a projectile is in use from
// its launch until it lands, then hides itself.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace gs {

class ArcherArrow : public eng::Component {
 public:
  bool mIsInUse = false;        // flying; the pool skips it
  float mFlySpeed = 25;         // metres per second along the ground line; sets the flight time
  float mCurrentFlySpeed = 25;  // seconds flown in the current flight (0 at each launch)
  float mJumpHeight = 6;        // metres, height of the arc
 protected:
  float mFlyTime = 1;  // seconds, duration of the current flight
 public:
  float mScale = 1;                          // uniform scale of the current flight
  eng::Ref<eng::Transform> mArrawTransform;  // visual child that tilts in flight; optional
  eng::Vec3 mArrowRotationUp{20, 0, 0};      // tilt at launch (degrees); landing tilt is its negation

  // Ends the flight for `obj` (the projectile's own object).
  virtual void HitGround(eng::GameObject* obj);

  void FireAnArrow(const eng::Vec3& from, const eng::Vec3& to, float scale);

  float flyTime() const { return mFlyTime; }
  bool isFlying() const { return mFlying; }

  void Update() override;
  void OnDisable() override;

 protected:
  // Every collider within `radius` of `center`, in the order found: a unit whose object is not on
  // `layer` takes `damage` and, with push_force > 0, a one-step push away from `center`. A unit
  // with two colliders in the blast is hit twice. Returns the hits dealt.
  static int BlastArea(const eng::Vec3& center, float radius, int layer, float damage, float push_force);

 private:
  eng::Vec3 mFrom{0};
  eng::Vec3 mTo{0};
  bool mFlying = false;
};

}  // namespace gs
