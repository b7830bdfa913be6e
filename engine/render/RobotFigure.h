#pragma once
// Little robots made of primitive parts. The content code composes the unit kinds and bosses from
// this part list (swapping meshes, adding weapons at the hands, recolouring by role), so the list
// is plain data: mesh, material, colour role and a rest matrix in figure space.
//
// Figure space: feet on y = 0, facing +Z, about `height` tall to the top of the head.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng::gfx {

class RenderDevice;
struct PrimitiveMeshes;

enum class RobotPartKind : uint8_t {
  Torso,
  Chest,
  Hips,
  Head,
  Visor,
  Antenna,
  AntennaTip,
  ArmLeft,
  ArmRight,
  HandLeft,
  HandRight,
  LegLeft,
  LegRight,
  FootLeft,
  FootRight,
};

// The group a part swings with; each limb turns around its joint (shoulder, hip, neck).
enum class RobotLimb : uint8_t { Body, Head, ArmLeft, ArmRight, LegLeft, LegRight };
inline constexpr int kRobotLimbCount = 6;

// Which palette colour a part takes: the team colour, a darker trim, metal joints, a bright visor.
enum class ColourRole : uint8_t { Body, Trim, Joint, Visor };

struct RobotPart {
  RobotPartKind kind = RobotPartKind::Torso;
  RobotLimb limb = RobotLimb::Body;
  MeshId mesh;
  MaterialKind material = MaterialKind::Flat;
  ColourRole role = ColourRole::Body;
  glm::mat4 local{1.0f};  // mesh space -> figure space at rest
};

struct RobotProportions {
  float height = 1.0f;         // world units, feet to top of head
  float headSize = 1.0f;       // relative head size (big heads read well from far away)
  float bulk = 1.0f;           // torso width and depth (giants > 1)
  float limbThickness = 1.0f;  // arms and legs
};

struct RobotFigure {
  std::vector<RobotPart> parts;
  std::array<glm::vec3, kRobotLimbCount> joints{};  // pivot of each limb, figure space
  glm::vec3 handLeft{0.0f};                         // centres of the hands, for weapons and shields
  glm::vec3 handRight{0.0f};
  float height = 1.0f;
};

struct RobotPalette {
  glm::vec4 body{0.9f, 0.25f, 0.2f, 1.0f};
  glm::vec4 trim{0.55f, 0.12f, 0.1f, 1.0f};
  glm::vec4 joint{0.72f, 0.74f, 0.78f, 1.0f};
  glm::vec4 visor{0.4f, 0.95f, 1.0f, 1.0f};
  const glm::vec4& Colour(ColourRole role) const;
};

// Rotation of each limb about its joint; identity is the rest pose.
struct RobotPose {
  std::array<glm::quat, kRobotLimbCount> limbs{glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0),
                                               glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0),
                                               glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};
};

RobotFigure BuildRobotFigure(const PrimitiveMeshes& meshes, const RobotProportions& proportions = {});

// Part matrix in figure space for a pose (rest matrix turned about its limb's joint).
glm::mat4 PosedPartMatrix(const RobotFigure& figure, const RobotPart& part, const RobotPose* pose);

// Submits every part; `world` places the figure (feet at its origin).
void DrawRobot(RenderDevice& device, const RobotFigure& figure, const glm::mat4& world,
               const RobotPalette& palette, const RobotPose* pose = nullptr);

}  // namespace eng::gfx
