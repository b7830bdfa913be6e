#pragma once
// Keeps a unit's ground shadow flat on the ground: after every frame's movement the shadow sits
// under its parent unit (plus mOffset) at height 0.01 with a fixed rotation, so it neither tilts
// nor turns with the unit.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace gs {

class RobotShadow : public eng::Component {
 public:
  eng::Vec3 mOffset{0, 0, 0.2f};
  eng::Vec3 mAngleY{0, 60, 0};  // world Euler angles, degrees

  void LateUpdate() override;

 private:
  // mAngleY as a rotation, worked out again only when its bits change (not every frame).
  eng::Vec3 mRotationOf{0};
  eng::Quat mRotation{1, 0, 0, 0};
  bool mHasRotation = false;
};

}  // namespace gs
