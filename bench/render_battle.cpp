// Offscreen frame of a battle-sized scene through the RenderSystem — 500 robots built of
// MeshRenderer parts under their own objects, each with a blob shadow, on a ground plane, seen by
// a Camera with fog — against the bare device frame of the same triangle count in the same run
// (one instanced batch of spheres over the same area). The ratio is what the component walk,
// world matrices and per-part submission cost on top of raw triangles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RobotFigure.h"

using namespace eng;

namespace {

constexpr int kRobots = 500;
constexpr int kColumns = 25;

struct Scene {
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  uint32_t triangles = 0;  // of the whole scene
};
Scene* gScene = nullptr;
double gSceneSeconds = 0, gBareSeconds = 0;
gfx::RenderStats gSceneStats, gBareStats;

glm::vec3 Spot(int i) {
  return {static_cast<float>(i % kColumns) * 0.8f - 9.6f, 0.0f, static_cast<float>(i / kColumns) * 0.8f};
}

PrimitiveMesh MeshOf(const gfx::PrimitiveMeshes& p, gfx::MeshId id) {
  if (id == p.sphere) return PrimitiveMesh::Sphere;
  if (id == p.capsule) return PrimitiveMesh::Capsule;
  if (id == p.cylinder) return PrimitiveMesh::Cylinder;
  if (id == p.cone) return PrimitiveMesh::Cone;
  if (id == p.plane) return PrimitiveMesh::Plane;
  return PrimitiveMesh::Box;
}

Color ToColor(const glm::vec4& c) { return Color(c.r, c.g, c.b, c.a); }

// The figure's part list as objects: one child per part, placed by its rest matrix.
void BuildRobot(const gfx::RobotFigure& figure, const gfx::PrimitiveMeshes& meshes,
                const gfx::RobotPalette& palette, Vec3 at) {
  GameObject* root = GameObject::Create("Robot");
  root->transform()->SetPosition(at);
  root->AddComponent<BlobShadow>(0.4f);
  for (const gfx::RobotPart& part : figure.parts) {
    GameObject* go = GameObject::Create("part", root->transform());
    const glm::mat4& m = part.local;
    const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    const glm::mat3 turn(Vec3(m[0]) / scale.x, Vec3(m[1]) / scale.y, Vec3(m[2]) / scale.z);
    go->transform()->SetLocalPosition(Vec3(m[3]));
    go->transform()->SetLocalRotation(glm::quat_cast(turn));
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(MeshOf(meshes, part.mesh), ToColor(palette.Colour(part.role)),
                                   part.material);
  }
}

Scene* GetScene() {
  if (gScene) return gScene;
  gScene = new Scene;
  EngineConfig config;
  config.headless = true;
  gScene->engine = std::make_unique<Engine>(config);
  gScene->render = RenderSystem::Install(*gScene->engine, gfx::BackendKind::Offscreen, {540, 960});
  gfx::RenderDevice& d = gScene->render->device();
  RenderSettings::SetFogRange(30, 80);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0, 14, -16});
  cam->transform()->LookAt(Vec3(0, 0, 6));
  Camera* camera = cam->AddComponent<Camera>();
  camera->SetFieldOfView(45);
  camera->SetClipPlanes(0.3f, 200);

  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetLocalScale({80, 1, 80});
  ground->AddComponent<MeshRenderer>(PrimitiveMesh::Plane, Color(0.55f, 0.8f, 0.45f, 1));

  const gfx::RobotFigure figure = gfx::BuildRobotFigure(d.primitives());
  gfx::RobotPalette blue;
  blue.body = {0.2f, 0.45f, 0.95f, 1};
  blue.trim = {0.1f, 0.22f, 0.55f, 1};
  for (int i = 0; i < kRobots; ++i) BuildRobot(figure, d.primitives(), blue, Spot(i));

  gScene->triangles = d.MeshTriangles(d.primitives().plane);
  for (const auto& part : figure.parts) gScene->triangles += d.MeshTriangles(part.mesh) * kRobots;
  return gScene;
}

bool Ready(benchmark::State& state) {
  Scene* s = GetScene();
  if (s->render->backend() == gfx::BackendKind::Offscreen) return true;
  state.SkipWithError("no offscreen renderer");
  return false;
}

// Seconds per iteration around the whole loop (each iteration waits for the GPU).
template <class Frame>
double Run(benchmark::State& state, Frame&& frame, gfx::RenderStats& stats) {
  gfx::RenderDevice& d = gScene->render->device();
  const auto start = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    frame(d);
    d.WaitIdle();
    ++n;
  }
  stats = d.Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  return n ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(n)
           : 0;
}

void SceneFrame(benchmark::State& state) {
  if (!Ready(state)) return;
  gSceneSeconds = Run(
      state, [](gfx::RenderDevice&) { gScene->render->Render(); }, gSceneStats);
}

void BareBatch(benchmark::State& state) {
  if (!Ready(state)) return;
  gfx::FrameParams params;
  params.view = gfx::MakeView({0, 14, -16}, {0, 0, 6});
  params.projection = gfx::MakePerspective(45.0f, 540.0f / 960.0f, 0.3f, 200.0f);
  params.fogStart = 30;
  params.fogEnd = 80;
  gfx::RenderDevice& d = gScene->render->device();
  const gfx::MeshId sphere = d.primitives().sphere;
  const uint32_t per = d.MeshTriangles(sphere);
  const uint32_t count = (gScene->triangles + per - 1) / per;
  gBareSeconds = Run(
      state,
      [&](gfx::RenderDevice& dev) {
        dev.BeginFrame(params);
        // A finer grid over the robots' area: no two spheres at one depth.
        const float rows = std::ceil(static_cast<float>(count) / (2.0f * kColumns));
        const float depth = 0.8f * static_cast<float>(kRobots / kColumns);
        for (uint32_t i = 0; i < count; ++i) {
          const glm::vec3 at{static_cast<float>(i % (2 * kColumns)) * 0.4f - 9.6f, 0.4f,
                             static_cast<float>(i / (2 * kColumns)) * depth / rows};
          dev.DrawMesh(sphere, glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(0.3f, 0.7f, 0.3f)),
                       {0.2f, 0.45f, 0.95f, 1});
        }
        dev.EndFrame();
      },
      gBareStats);
}

BENCHMARK(SceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BareBatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool ran = gSceneSeconds > 0 && gBareSeconds > 0;
  if (ran) {
    std::printf("scene frame: %.2f ms, %u draw calls, %u triangles, %u instances, %u submissions\n",
                gSceneSeconds * 1e3, gSceneStats.drawCalls, gSceneStats.triangles, gSceneStats.instances,
                gSceneStats.submissions);
    std::printf("bare batch:  %.2f ms, %u draw calls, %u triangles\n", gBareSeconds * 1e3,
                gBareStats.drawCalls, gBareStats.triangles);
    std::printf("render: scene frame vs bare batch %.2f (goal <= 2.0)\n", gSceneSeconds / gBareSeconds);
  } else {
    std::printf("render: no offscreen renderer\n");
  }
  delete gScene;
  return ran ? 0 : 1;
}
