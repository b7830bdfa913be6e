#pragma once
// What contact callbacks receive. The physics layer fills it in after each fixed step.
#include "engine/core/Math.h"

namespace eng {

class GameObject;
class Collider;
class Rigidbody;

struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, may be null
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
};

}  // namespace eng
