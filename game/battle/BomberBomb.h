#pragma once
// A bomb: on landing it damages every enemy unit within mRadius and throws it away from the blast.
// Its damage and side are fixed at the throw, so a thrower dying in flight changes nothing.
#include "game/battle/ArcherArrow.h"

namespace gs {

class BomberBomb : public ArcherArrow {
 public:
 private:
  int mLayer = 0;         // physics layer of the thrower; units on it are never hurt
 public:
  float mRadius = 7;      // metres
 private:
  float mDamage = 10;
  float mExpScale = 1;    // scale of the explosion effect

 public:
  static constexpr float kPushForce = 200;  // newtons, once, away from the blast

  void FireABomb(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                 float exp_scale, float radius);
  void HitGround(eng::GameObject* obj) override;

  float damage() const { return mDamage; }
  int layer() const { return mLayer; }
  float expScale() const { return mExpScale; }
};

}  // namespace gs
