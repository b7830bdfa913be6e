#pragma once
// What a ray query reports about one collider it met.
#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider is attached to, may be null
  Transform* transform = nullptr;  // the body's transform when attached, else the collider's
  Vec3 point{0};                   // world space
  Vec3 normal{0};                  // surface normal at `point`, unit length
  float distance = 0;              // from the ray origin, metres
};

}  // namespace eng
