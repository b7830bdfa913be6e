#pragma once
// CPU mesh data and the primitive shapes units, stages and effects are built from.
// Winding: seen from outside, cross(b - a, c - a) points along the outward normal (clockwise on
// screen in the left-handed view), the rule every mesh handed to the device follows.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng::gfx {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangle list
  uint32_t TriangleCount() const { return static_cast<uint32_t>(indices.size() / 3); }
  // Indices in range and a whole number of triangles.
  bool IsValid() const;
};

// Handles of the built-in primitives every device creates at start. The round ones also come in
// coarser versions the device swaps in by itself for parts that cover few pixels (see DrawMesh).
struct PrimitiveMeshes {
  MeshId box, sphere, capsule, cylinder, cone, plane;
};

// Levels of detail of a round primitive: 0 the full mesh, then coarser ones.
constexpr int kDetailLevels = 4;
// Segments around (and rings) per level: a silhouette of n segments strays r (1 - cos(pi / n)) from
// the true circle of radius r, so a level is good enough while that stays within a pixel.
constexpr int kDetailSegments[kDetailLevels] = {12, 8, 6, 4};
// The coarsest level whose silhouette error on a cross-section `radiusPixels` across stays within
// the tolerance (0 for anything large, and for non-finite input).
int DetailLevelFor(float radiusPixels);

// All primitives are centred on the origin. Segment counts stay low on purpose: the look is
// low-poly and the software rasteriser of headless runs thanks us for it.
MeshData MakeBox();                                         // 1 x 1 x 1, hard edges
MeshData MakeSphere(int segments = 12, int rings = 8);      // diameter 1
MeshData MakeCapsule(int segments = 12, int capRings = 3);  // diameter 1, total height 2, along Y
MeshData MakeCylinder(int segments = 12);                   // diameter 1, height 2, along Y, capped
MeshData MakeCone(int segments = 12);                       // base diameter 1 at y -0.5, apex at y +0.5
MeshData MakePlane();                                       // 1 x 1 in XZ, facing +Y, one-sided
// The same box on eight shared corners, its normals pointing out of the corners: a third of the
// vertices, for drawing without vertex normals (flat-lit from its faces, or unlit).
MeshData MakeCornerBox();

}  // namespace eng::gfx
