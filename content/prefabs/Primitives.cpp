/*
 * Makes a named child under the given parent, puts one component on it, a mesh or a particle
 * burst, and returns that component for further setup.
 */
#include "content/prefabs/Primitives.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/ParticleBurst.h"

namespace gs::content {

eng::MeshRenderer* AddPrimitive(eng::Transform* parent, eng::PrimitiveMesh mesh, const eng::Vec3& at,
                                const eng::Vec3& scale, const eng::Color& color, eng::gfx::MaterialKind kind,
                                const eng::Vec3& euler, const char* name) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  // A zero turn is skipped, which leaves the new child with the rotation it was created with.
  if (euler != eng::Vec3(0)) go->transform()->SetLocalEulerAngles(euler);
  go->transform()->SetLocalScale(scale);
  return go->AddComponent<eng::MeshRenderer>(mesh, color, kind);
}

ParticleBurst* AddBurst(eng::Transform* parent, const char* name, const ParticleBurstLook& look,
                        float scale) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  auto* burst = go->AddComponent<ParticleBurst>(look);
  // Set after the component is added, so its constructor does not see this scale.
  burst->mScale = scale;
  return burst;
}

}  // namespace gs::content
