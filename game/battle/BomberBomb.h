#pragma once
// A bomb: on landing it damages every enemy unit within mRadius and throws it away from the blast.
#include "game/battle/AreaProjectile.h"

namespace gs {

class BomberBomb : public AreaProjectile {
 public:
  static constexpr float kPushForce = 200;  // newtons, once, away from the blast

  void FireABomb(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                 float exp_scale, float radius) {
    Launch(from, to, layer, damage, scale, exp_scale, radius);
  }

 protected:
  void Explode(const eng::Vec3& at) override;
  float PushForce() const override { return kPushForce; }
};

}  // namespace gs
