// Collider parameters → Bullet shapes, and the point-inside test rays use to skip their start.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/WorldImpl.h"

namespace eng::physics_internal {

namespace {
constexpr float kMinSize = 1e-3f;  // Bullet shapes degenerate below this
constexpr float kBoxMargin = 0.04f;

// Sizes from game code or a broken scale: anything not finite collapses to the minimum.
float Sane(float v) { return std::isfinite(v) ? std::max(v, kMinSize) : kMinSize; }
}  // namespace

// SyncIn compares this with a slot's stored scale, so flipping an axis from 2 to -2 counts as no
// change.
Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// Expects a non-negative scale, as AbsScale gives: a negative size would collapse to kMinSize in
// Sane.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale) {
  switch (c.kind()) {
    case Collider::Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      const Vec3 raw = box.size() * scale * 0.5f;
      const Vec3 half(Sane(raw.x), Sane(raw.y), Sane(raw.z));
      auto shape = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps the margin inside the box; small boxes need a smaller one.
      const float minHalf = std::min({half.x, half.y, half.z});
      // Half extents of 1 keep the 0.04 margin; a smallest half extent of 0.05 lowers it to 0.025.
      shape->setMargin(std::min(kBoxMargin, minHalf * 0.5f));
      return shape;
    }
    case Collider::Kind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      // A Bullet sphere has one radius, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
      // gives 1.5.
      const float s = std::max({scale.x, scale.y, scale.z});
      return std::make_unique<btSphereShape>(Sane(sphere.radius() * s));
    }
    case Collider::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = std::clamp(cap.direction(), 0, 2);
      const float along = scale[axis];
      const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float r = Sane(cap.radius() * across);
      // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives 1. When the
      // caps alone exceed the height, this is 0 and the shape is a ball of radius r.
      const float cylinder = std::max(Sane(cap.height() * along) - 2.0f * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(kMinSize);
}

bool ShapeContains(const btCollisionShape& shape, const btTransform& pose, const btVector3& point) {
  // In the shape's own frame the tests below need no rotation.
  const btVector3 p = pose.invXform(point);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::fabs(p.x()) <= h.x() && std::fabs(p.y()) <= h.y() && std::fabs(p.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      return p.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& cap = static_cast<const btCapsuleShape&>(shape);
      // X and Z capsules report the same shape type, so the axis must be asked for.
      const int up = cap.getUpAxis();
      btVector3 q = p;
      // What is left is the offset from the core segment: with half height 0.5, 0.8 along the axis
      // becomes 0.3, and 0.4 becomes 0.
      q[up] = std::max(std::fabs(p[up]) - cap.getHalfHeight(), btScalar(0));
      return q.length2() <= cap.getRadius() * cap.getRadius();
    }
    // Compounds land here too, so their children must be tested one by one.
    default:
      return false;
  }
}

}  // namespace eng::physics_internal
