#pragma once
// The flat mark a unit leaves where it falls. Pooled by the effect manager; it stays on the ground,
// in use, until the pools are reset between battles.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/battle/ColorManager.h"

namespace eng {
class MeshRenderer;
}

namespace gs {

class DeadDot : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  bool mIsInUse = false;
  eng::Ref<eng::MeshRenderer> mRenderer;
  eng::Vec3 mOffset{0, 0.01f, 0};  // lifts the mark off the ground so it does not flicker

  // Shows the mark at `position` (+ mOffset) in `material`.
  void Place(const eng::Vec3& position, const RobotMaterial& material);
};

}  // namespace gs
