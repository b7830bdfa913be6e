#pragma once
// A magic ball: on landing it damages every enemy unit within mRadius (no push).
#include "game/battle/ArcherArrow.h"

namespace gs {

class MagicBall : public ArcherArrow {
 public:
 private:
  int mLayer = 0;         // physics layer of the thrower; units on it are never hurt
 public:
  float mRadius = 7;      // metres
 private:
  float mDamage = 10;
  float mExpScale = 1;    // scale of the explosion effect

 public:
  void FireAMagic(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                  float exp_scale, float radius);
  void HitGround(eng::GameObject* obj) override;

  float damage() const { return mDamage; }
  int layer() const { return mLayer; }
  float expScale() const { return mExpScale; }
};

}  // namespace gs
