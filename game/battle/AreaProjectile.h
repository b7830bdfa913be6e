#pragma once
// A thrown projectile that hurts an area where it lands: every unit off the thrower's side within
// mRadius takes the damage fixed at the throw, so a thrower dying in flight changes nothing. Bombs
// and magic balls differ only in their explosion and whether the blast throws units away.
#include "game/battle/ArcherArrow.h"

namespace gs {

class AreaProjectile : public ArcherArrow {
 public:
  float mRadius = 7;  // metres

  void HitGround(eng::GameObject* obj) override;

  float damage() const { return mDamage; }
  int layer() const { return mLayer; }
  float expScale() const { return mExpScale; }

 protected:
  void Launch(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
              float exp_scale, float radius);
  // The explosion effect at the landing point, and the blast's one-step push (0: none).
  virtual void Explode(const eng::Vec3& at) = 0;
  virtual float PushForce() const = 0;

 private:
  int mLayer = 0;  // physics layer of the thrower; units on it are never hurt
  float mDamage = 10;
  float mExpScale = 1;  // scale of the explosion effect
};

}  // namespace gs
