/*
 * Sets the shadow's world position and rotation from its parent in LateUpdate.
 */
#include "game/presentation/RobotShadow.h"

#include <cstring>

#include "engine/core/Transform.h"

namespace gs {

void RobotShadow::LateUpdate() {
  eng::Transform* t = transform();
  const eng::Transform* unit = t->parent();
  if (!unit) return;
  eng::Vec3 p = unit->position() + mOffset;
  p.y = 0.01f;
  t->SetPosition(p);
  // The flag forces the first conversion: a zero mAngleY would otherwise match the initial
  // mRotationOf.
  if (!mHasRotation || std::memcmp(&mRotationOf, &mAngleY, sizeof mAngleY) != 0) {
    mRotation = eng::QuatFromEuler(mAngleY);
    mRotationOf = mAngleY;
    mHasRotation = true;
  }
  t->SetRotation(mRotation);
}

}  // namespace gs
