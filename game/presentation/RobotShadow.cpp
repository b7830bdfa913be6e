#include "game/presentation/RobotShadow.h"

#include "engine/core/Transform.h"

namespace gs {

void RobotShadow::LateUpdate() {
  eng::Transform* t = transform();
  const eng::Transform* unit = t->parent();
  if (!unit) return;
  eng::Vec3 p = unit->position() + mOffset;
  p.y = 0.01f;
  t->SetPosition(p);
  t->SetRotation(eng::QuatFromEuler(mAngleY));
}

}  // namespace gs
