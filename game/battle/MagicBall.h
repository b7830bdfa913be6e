#pragma once
// A magic ball: on landing it damages every enemy unit within mRadius (no push).
#include "game/battle/AreaProjectile.h"

namespace gs {

class MagicBall : public AreaProjectile {
 public:
  void FireAMagic(const eng::Vec3& from, const eng::Vec3& to, int layer, float damage, float scale,
                  float exp_scale, float radius) {
    Launch(from, to, layer, damage, scale, exp_scale, radius);
  }

 protected:
  void Explode(const eng::Vec3& at) override;
  float PushForce() const override { return 0; }
};

}  // namespace gs
