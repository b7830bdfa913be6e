#pragma once
// Draws one primitive mesh with the object's world matrix (the local scale is the mesh size).
// Units, stages and effects are built from many of these; the render system batches them into
// instanced draws, so their number does not raise the number of draw calls.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace eng {

enum class PrimitiveMesh : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Plane };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(PrimitiveMesh mesh, Color color, gfx::MaterialKind material = gfx::MaterialKind::Flat)
      : mMesh(mesh), mColor(color), mMaterial(material) {}
  bool WantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  PrimitiveMesh mesh() const { return mMesh; }
  void SetMesh(PrimitiveMesh m) { mMesh = m; }
  const Color& color() const { return mColor; }
  void SetColor(const Color& c) { mColor = c; }
  gfx::MaterialKind material() const { return mMaterial; }
  void SetMaterial(gfx::MaterialKind m) { mMaterial = m; }
  // Only cameras whose culling mask holds the object's layer draw it.

  // Every enabled renderer, in the order they were enabled.
  static const std::vector<MeshRenderer*>& Enabled();

 private:
  PrimitiveMesh mMesh = PrimitiveMesh::Box;
  Color mColor{1, 1, 1, 1};
  gfx::MaterialKind mMaterial = gfx::MaterialKind::Flat;
  size_t mSlot = SIZE_MAX;
};

// A soft dark disc on the ground under the object.
class BlobShadow : public Component {
 public:
  explicit BlobShadow(float radius = 0.5f) : mRadius(radius) {}
  bool WantsUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  float radius() const { return mRadius; }
  void SetRadius(float r) { mRadius = r; }
  static const std::vector<BlobShadow*>& Enabled();

 private:
  float mRadius;
  size_t mSlot = SIZE_MAX;
};

}  // namespace eng
