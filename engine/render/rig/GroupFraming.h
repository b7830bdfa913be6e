#pragma once
// Placing a camera so that a set of spheres is seen whole. The camera keeps its orientation and
// only moves (a dolly): every sphere ends up inside the four side planes of the view and in front
// of the near plane, and the camera sits as close as that allows.
#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace eng {

struct FramingSphere {
  Vec3 center{0};
  float radius = 0;  // world units; negative counts as 0
  float weight = 1;  // pull on the group's centre; spheres of weight <= 0 are left out entirely
};

enum class FramingMode {
  CenterOnGroup,  // the weighted centre stays in the middle of the view; the camera backs off until all fit
  FitBounds,      // the tightest view of all spheres: the view is centred on their extent, not on the weights
};

struct FramingSettings {
  FramingMode mode = FramingMode::CenterOnGroup;
  float padding = 0.05f;      // share of each half of the view kept clear at the edges, 0..0.9
  float minDistance = 0;      // from the camera to the group centre along the view direction
  float maxDistance = 10000;  // the same, upper bound (the fit wins over neither bound)
  // FitBounds only: the part of the view the spheres are fitted into, in -1..1 of each half-view
  // (x right, y up), e.g. above a row of buttons at the bottom of the screen. It always holds the
  // view's centre; a camera held back by minDistance keeps the spheres in its middle.
  Vec2 windowMin{-1, -1};
  Vec2 windowMax{1, 1};
};

struct FramingLens {
  float fieldOfView = 60;       // vertical, degrees
  float aspect = 9.0f / 16.0f;  // width / height of the view
  float nearPlane = 0.3f;
};

// Weighted centre of the spheres that take part; none when none does.
std::optional<Vec3> WeightedCenter(std::span<const FramingSphere> spheres);

// The camera position for a camera turned by `rotation`; none when no sphere takes part. Spheres
// with non-finite values are skipped.
std::optional<Vec3> FrameSpheres(std::span<const FramingSphere> spheres, const Quat& rotation,
                                 const FramingLens& lens, const FramingSettings& settings = {});

}  // namespace eng
