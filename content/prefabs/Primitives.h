#pragma once
// The two building blocks every figure, prop and effect template is made of: a primitive mesh
// child and a particle burst child.
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
class Transform;
}  // namespace eng

namespace gs {
class ParticleBurst;
struct ParticleBurstLook;
}  // namespace gs

namespace gs::content {

// A child of `parent` showing `mesh` at `at`, scaled by `scale` in the mesh's own units and
// turned by `euler` degrees.
eng::MeshRenderer* AddPrimitive(eng::Transform* parent, eng::PrimitiveMesh mesh, const eng::Vec3& at,
                                const eng::Vec3& scale, const eng::Color& color,
                                eng::gfx::MaterialKind kind = eng::gfx::MaterialKind::Lit,
                                const eng::Vec3& euler = eng::Vec3(0), const char* name = "mesh");

// A child of `parent` named `name` that plays `look`, `scale` times its size.
ParticleBurst* AddBurst(eng::Transform* parent, const char* name, const ParticleBurstLook& look,
                        float scale = 1);

}  // namespace gs::content
