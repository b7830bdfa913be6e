#pragma once
// The render benchmarks' scene: shipped unit figures (the game's own unit builder, every kind, stars
// one to five) in rows in front of a battle camera on a ground plane, half of them in an enemy
// colour. And what a frame of it draws, copied into a flat list, so a bare device frame can draw
// exactly the same meshes, matrices, colours and shadows.
#include <array>
#include <vector>

#include "content/prefabs/units/UnitBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "game/battle/RobotBase.h"

namespace bench {

constexpr int kCrowdColumns = 25;
inline const eng::Vec3 kCrowdEye{0, 14, -16};
inline const eng::Vec3 kCrowdLook{0, 0, 6};

// Every row holds every kind, so the first rows alone (a small battle) draw the same mesh and
// material kinds as the whole crowd.
inline int CrowdUnitId(int i) {
  static constexpr int kIds[] = {101, 302, 403, 104, 505, 201, 602, 703, 204, 105};
  return kIds[(i + i / kCrowdColumns) % 10];
}

inline eng::Vec3 CrowdSpot(int i) {
  return {static_cast<float>(i % kCrowdColumns) * 0.8f - 9.6f, 0.0f,
          static_cast<float>(i / kCrowdColumns) * 0.8f};
}

// Camera and ground, then `units` units; returns the units' objects in build order.
inline std::vector<eng::GameObject*> BuildCrowd(int units) {
  eng::GameObject* cam = eng::GameObject::Create("Main Camera");
  cam->transform()->SetPosition(kCrowdEye);
  cam->transform()->LookAt(kCrowdLook);
  eng::Camera* camera = cam->AddComponent<eng::Camera>();
  camera->SetFieldOfView(45);
  camera->SetClipPlanes(0.3f, 200);

  eng::GameObject* ground = eng::GameObject::Create("Ground");
  ground->transform()->SetLocalScale({80, 1, 80});
  ground->AddComponent<eng::MeshRenderer>(eng::PrimitiveMesh::Plane, eng::Color(0.55f, 0.8f, 0.45f, 1));

  std::vector<eng::GameObject*> out;
  for (int i = 0; i < units; ++i) {
    gs::RobotBase* u = gs::content::BuildUnit(CrowdUnitId(i));
    u->transform()->SetPosition(CrowdSpot(i));
    u->transform()->SetRotation(eng::LookRotation(eng::Vec3(0, 0, -1)));  // facing the camera
    if (i % 2)
      for (auto& r : u->mBodyRenderers)
        if (eng::MeshRenderer* m = r.Get()) m->SetColor(eng::Color(0.9f, 0.25f, 0.2f, 1));
    out.push_back(u->gameObject());
  }
  return out;
}

// What the render system draws this frame, as a flat list.
struct DrawList {
  struct Item {
    eng::PrimitiveMesh mesh;
    glm::mat4 model;
    glm::vec4 colour;
    eng::gfx::MaterialKind material;
  };
  struct Shadow {
    glm::vec3 at;
    float radius;
  };
  std::vector<Item> items;
  std::vector<Shadow> shadows;
};

inline DrawList CaptureDrawList() {
  DrawList list;
  for (const eng::MeshRenderer* r : eng::MeshRenderer::Enabled()) {
    const eng::Color& c = r->color();
    list.items.push_back(
        {r->mesh(), r->transform()->localToWorldMatrix(), {c.r, c.g, c.b, c.a}, r->material()});
  }
  for (const eng::BlobShadow* s : eng::BlobShadow::Enabled()) {
    const glm::mat4& w = s->transform()->localToWorldMatrix();
    const float scale = 0.5f * (glm::length(glm::vec3(w[0])) + glm::length(glm::vec3(w[2])));
    list.shadows.push_back({glm::vec3(w[3]), s->radius() * scale});
  }
  return list;
}

inline eng::gfx::MeshId MeshOf(const eng::gfx::PrimitiveMeshes& p, eng::PrimitiveMesh m) {
  const std::array<eng::gfx::MeshId, 6> ids{p.box, p.sphere, p.capsule, p.cylinder, p.cone, p.plane};
  return ids[static_cast<size_t>(m)];
}

inline eng::gfx::FrameParams CrowdFrameParams(float width, float height) {
  eng::gfx::FrameParams p;
  p.view = eng::gfx::MakeView(kCrowdEye, kCrowdLook);
  p.projection = eng::gfx::MakePerspective(45.0f, width / height, 0.3f, 200.0f);
  p.fogStart = 30;
  p.fogEnd = 80;
  return p;
}

inline uint32_t Triangles(eng::gfx::RenderDevice& d, const DrawList& list) {
  uint32_t n = 0;
  for (const DrawList::Item& it : list.items) n += d.MeshTriangles(MeshOf(d.primitives(), it.mesh));
  return n;
}

// p-th fraction of `v` (0.9: the 90th percentile).
inline double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

}  // namespace bench
