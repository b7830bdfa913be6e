/*
 * Builds a robot as a flat list of primitive parts, poses them and submits them. BuildRobotFigure
 * lays the parts out in a figure one unit tall, gives each limb a pivot, then scales everything to
 * the requested height. DrawRobot turns each part about its limb's pivot, places it in the world
 * and colours it by role. Drawing leaves the figure unchanged, so one figure can serve many robots
 * with their own poses and palettes.
 */
#include "engine/render/RobotFigure.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderDevice.h"

namespace eng::gfx {

const glm::vec4& RobotPalette::Colour(ColourRole role) const {
  switch (role) {
    case ColourRole::Body:
      return body;
    case ColourRole::Trim:
      return trim;
    case ColourRole::Joint:
      return joint;
    case ColourRole::Visor:
      return visor;
  }
  return body;
}

namespace {

// The scale applies first, so `size` does not move `centre`.
glm::mat4 Place(const glm::vec3& centre, const glm::vec3& size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

}  // namespace

RobotFigure BuildRobotFigure(const PrimitiveMeshes& m, const RobotProportions& p) {
  RobotFigure f;
  const float b = p.bulk, l = p.limbThickness, hs = p.headSize;
  auto add = [&](RobotPartKind kind, RobotLimb limb, MeshId mesh, MaterialKind mat, ColourRole role,
                 glm::vec3 centre, glm::vec3 size) {
    f.parts.push_back({kind, limb, mesh, mat, role, Place(centre, size)});
  };
  // Proportions in a 1-unit figure; the whole is scaled to `height` at the end.
  const float shoulderX = 0.18f * b + 0.05f * l;
  const float hipX = 0.09f * b;
  const glm::vec3 neck{0.0f, 0.78f, 0.0f};
  f.joints[static_cast<int>(RobotLimb::Body)] = {0.0f, 0.42f, 0.0f};
  f.joints[static_cast<int>(RobotLimb::Head)] = neck;
  // Shoulders sit at half the torso's width plus half an arm's, 0.18 + 0.05 = 0.23 by default, so
  // the arms stay at the sides for any bulk.
  f.joints[static_cast<int>(RobotLimb::ArmLeft)] = {-shoulderX, 0.74f, 0.0f};
  f.joints[static_cast<int>(RobotLimb::ArmRight)] = {shoulderX, 0.74f, 0.0f};
  f.joints[static_cast<int>(RobotLimb::LegLeft)] = {-hipX, 0.42f, 0.0f};
  f.joints[static_cast<int>(RobotLimb::LegRight)] = {hipX, 0.42f, 0.0f};

  using K = RobotPartKind;
  using L = RobotLimb;
  using M = MaterialKind;
  using C = ColourRole;
  add(K::Torso, L::Body, m.box, M::Flat, C::Body, {0, 0.63f, 0}, {0.36f * b, 0.3f, 0.24f * b});
  // The torso's front is at 0.12 * b; the plate's back lies 0.003 behind it, so no two faces
  // coincide.
  add(K::Chest, L::Body, m.box, M::Flat, C::Trim, {0, 0.66f, 0.12f * b + 0.012f}, {0.22f * b, 0.13f, 0.03f});
  add(K::Hips, L::Body, m.box, M::Flat, C::Joint, {0, 0.445f, 0}, {0.3f * b, 0.09f, 0.18f * b});

  // Head parts sit on the neck and grow about it.
  auto head = [&](glm::vec3 offset) { return neck + offset * hs; };
  // Half the head's height equals its offset, so its underside stays on the neck at 0.78: the top
  // is at 0.98 for size 1 and 1.08 for size 1.5.
  add(K::Head, L::Head, m.box, M::Flat, C::Body, head({0, 0.1f, 0}), glm::vec3(0.28f, 0.2f, 0.24f) * hs);
  add(K::Visor, L::Head, m.box, M::Unlit, C::Visor, head({0, 0.115f, 0.121f}),
      glm::vec3(0.22f, 0.07f, 0.02f) * hs);
  add(K::Antenna, L::Head, m.cylinder, M::Lit, C::Joint, head({0, 0.23f, 0}),
      glm::vec3(0.02f, 0.03f, 0.02f) * hs);
  add(K::AntennaTip, L::Head, m.sphere, M::Flat, C::Trim, head({0, 0.27f, 0}), glm::vec3(0.055f) * hs);

  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    const bool left = side == 0;
    const L arm = left ? L::ArmLeft : L::ArmRight;
    const L leg = left ? L::LegLeft : L::LegRight;
    add(left ? K::ArmLeft : K::ArmRight, arm, m.capsule, M::Lit, C::Body, {s * shoulderX, 0.6f, 0},
        {0.1f * l, 0.14f, 0.1f * l});
    const glm::vec3 hand{s * shoulderX, 0.44f, 0.0f};
    add(left ? K::HandLeft : K::HandRight, arm, m.sphere, M::Flat, C::Joint, hand, glm::vec3(0.12f * l));
    (left ? f.handLeft : f.handRight) = hand;
    add(left ? K::LegLeft : K::LegRight, leg, m.capsule, M::Lit, C::Trim, {s * hipX, 0.25f, 0},
        {0.13f * l, 0.16f, 0.13f * l});
    // A centre at half the foot's height puts the sole on y = 0; the z offset pushes the toes
    // forward.
    add(left ? K::FootLeft : K::FootRight, leg, m.box, M::Flat, C::Joint, {s * hipX, 0.035f, 0.025f},
        {0.14f * l, 0.07f, 0.2f});
  }

  // Scale the whole figure to its height (feet stay on y = 0).
  const glm::mat4 toHeight = glm::scale(glm::mat4(1.0f), glm::vec3(p.height));
  for (auto& part : f.parts) part.local = toHeight * part.local;
  // Pivots and hands need the same factor as the parts, or limbs would turn about points off their
  // shoulders and hips.
  for (auto& j : f.joints) j *= p.height;
  f.handLeft *= p.height;
  f.handRight *= p.height;
  f.height = p.height;
  return f;
}

// Limbs have no hierarchy: turning Body moves neither head, arms nor legs.
glm::mat4 PosedPartMatrix(const RobotFigure& figure, const RobotPart& part, const RobotPose* pose) {
  if (!pose) return part.local;
  const int limb = static_cast<int>(part.limb);
  const glm::quat& q = pose->limbs[static_cast<size_t>(limb)];
  // The exact comparison only saves the matrix products; a nearly identical rotation takes the
  // full path.
  if (q == glm::quat(1, 0, 0, 0)) return part.local;
  const glm::vec3& j = figure.joints[static_cast<size_t>(limb)];
  // Read right to left: bring the joint to the origin, turn, move it back. The joint itself stays
  // where it was.
  return glm::translate(glm::mat4(1.0f), j) * glm::mat4_cast(q) * glm::translate(glm::mat4(1.0f), -j) *
         part.local;
}

void DrawRobot(RenderDevice& device, const RobotFigure& figure, const glm::mat4& world,
               const RobotPalette& palette, const RobotPose* pose) {
  for (const auto& part : figure.parts)
    device.DrawMesh(part.mesh, world * PosedPartMatrix(figure, part, pose), palette.Colour(part.role),
                    part.material);
}

}  // namespace eng::gfx
