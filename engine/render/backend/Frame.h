#pragma once
// One recorded frame as the backends consume it: mesh instances grouped into batches, shadow and
// particle instances, UI vertices in painter's order, and the counts drawing it will produce.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng::gfx {

struct MeshInstance {
  glm::mat4 model;
  glm::vec4 colour;
};

// Built-in primitives and their coarser levels live in one shape table every backend shares, so
// all levels of one primitive in one material and pass go in one draw, however many units there
// are and wherever they stand. The table holds this many vertices.
inline constexpr uint32_t kSharedShapeVertices = 1024;
inline constexpr uint32_t kSharedShapeBits = 10;  // log2 of the above

struct MeshBatch {
  uint32_t slot = 0;    // mesh slot in the device's table
  uint32_t family = 0;  // slot of the full-detail mesh this level belongs to (its own slot if none)
  bool shared = false;  // in the shared shape table
  MaterialKind material = MaterialKind::Flat;
  bool translucent = false;  // colour alpha below 1: drawn after the opaque pass, no depth writes
  uint32_t trianglesPerInstance = 0;
  std::vector<MeshInstance> instances;
};

struct ShadowInstance {
  glm::vec4 positionRadius;  // world position, radius
  glm::vec4 params;          // opacity, unused x3
};

struct ParticleInstance {
  glm::vec4 positionSize;  // world position, size in world units
  glm::vec4 colour;
  glm::vec4 params;  // shape (0 soft, 1 square), rotation radians, unused x2
};

// UI vertex; four per quad. `mode`: 0 picture, 1 picture with radial fill, 2 SDF text.
struct UiVertex {
  glm::vec2 position;  // pixels, top-left origin
  glm::vec2 uv;
  uint32_t colour;   // RGBA8
  uint32_t outline;  // RGBA8 outline colour (text)
  glm::vec2 local;   // 0..1 across the whole rect (radial fill)
  float mode;
  float param;  // radial: fill amount; text: outline width in atlas units
};

struct Frame {
  FrameParams params;
  Filter filter = Filter::None;
  float filterTime = 0;
  glm::ivec2 size{0, 0};
  std::vector<const MeshBatch*> batches;  // non-empty, in draw order: opaque first
  std::vector<ShadowInstance> shadows;
  std::vector<ParticleInstance> particles;
  std::vector<UiVertex> ui;
  RenderStats planned;  // what drawing this frame costs; the Null backend reports exactly this
};

// The batches from `begin` that one draw covers: a run of shared batches of one family, material and
// pass, or a batch of its own; returns the index after the last.
size_t DrawGroupEnd(const Frame& frame, size_t begin);

// The counts a GL backend produces for `frame` (without `submissions`): one draw per group of
// batches, one for all shadows, one for all particles, one full-screen filter triangle, one for UI.
RenderStats PlanStats(const Frame& frame);

}  // namespace eng::gfx
