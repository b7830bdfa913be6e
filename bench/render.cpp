// Offscreen frame of 500 robot figures (with their blob shadows, on a ground plane) at 540x960,
// against a bare frame in the same run: clear and one instanced batch of the same triangle count
// over the same area. The ratio says what batching by mesh + material, shadows and per-part
// submission cost on top of raw triangles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/render/RenderDevice.h"
#include "engine/render/RobotFigure.h"

using namespace eng::gfx;

namespace {

constexpr int kRobots = 500;
constexpr int kColumns = 25;

std::unique_ptr<RenderDevice> gDevice;
std::string gWhyNot;
double gFrameSeconds = 0, gBareSeconds = 0;
RenderStats gFrameStats, gBareStats;

RenderDevice* Device() {
  if (!gDevice) {
    DeviceConfig config;
    config.backend = BackendKind::Offscreen;
    config.width = 540;
    config.height = 960;
    auto result = RenderDevice::Create(config);
    gDevice = std::move(result.device);
    gWhyNot = result.error;
  }
  return gDevice.get();
}

FrameParams Camera() {
  FrameParams p;
  p.view = MakeView({0, 14, -16}, {0, 0, 6});
  p.projection = MakePerspective(45.0f, 540.0f / 960.0f, 0.3f, 200.0f);
  p.fogStart = 30;
  p.fogEnd = 80;
  return p;
}

glm::vec3 Spot(int i) {
  return {static_cast<float>(i % kColumns) * 0.8f - 9.6f, 0.0f, static_cast<float>(i / kColumns) * 0.8f};
}

// Seconds per iteration, measured around the whole loop (each iteration waits for the GPU).
template <class Draw>
double Run(benchmark::State& state, Draw&& draw, RenderStats& stats) {
  RenderDevice* d = Device();
  if (!d) {
    state.SkipWithError(gWhyNot.c_str());
    return 0;
  }
  const auto start = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    d->BeginFrame(Camera());
    draw(*d);
    d->EndFrame();
    d->WaitIdle();
    ++n;
  }
  stats = d->Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  return n ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(n)
           : 0;
}

void RobotFrame(benchmark::State& state) {
  RenderDevice* d = Device();
  if (!d) {
    state.SkipWithError(gWhyNot.c_str());
    return;
  }
  const RobotFigure figure = BuildRobotFigure(d->primitives());
  RobotPalette blue;
  blue.body = {0.2f, 0.45f, 0.95f, 1};
  blue.trim = {0.1f, 0.22f, 0.55f, 1};
  RobotPose pose;
  pose.limbs[static_cast<int>(RobotLimb::ArmRight)] =
      glm::angleAxis(glm::radians(-40.0f), glm::vec3(1, 0, 0));
  gFrameSeconds = Run(
      state,
      [&](RenderDevice& dev) {
        dev.DrawMesh(dev.primitives().plane, glm::scale(glm::mat4(1), glm::vec3(80, 1, 80)),
                     {0.55f, 0.8f, 0.45f, 1});
        for (int i = 0; i < kRobots; ++i) {
          const glm::vec3 at = Spot(i);
          DrawRobot(dev, figure, glm::translate(glm::mat4(1), at), blue, (i % 2) ? &pose : nullptr);
          dev.DrawBlobShadow(at, 0.4f);
        }
      },
      gFrameStats);
}

void BareBatch(benchmark::State& state) {
  RenderDevice* d = Device();
  if (!d) {
    state.SkipWithError(gWhyNot.c_str());
    return;
  }
  // As many spheres as it takes to match the robot frame's triangles, spread over the robots'
  // area on a finer grid (no two in one place: equal depths would all pass the depth test).
  const RobotFigure figure = BuildRobotFigure(d->primitives());
  uint32_t robotTriangles = d->MeshTriangles(d->primitives().plane);
  for (const auto& part : figure.parts) robotTriangles += d->MeshTriangles(part.mesh) * kRobots;
  const MeshId sphere = d->primitives().sphere;
  const uint32_t count = (robotTriangles + d->MeshTriangles(sphere) - 1) / d->MeshTriangles(sphere);
  gBareSeconds = Run(
      state,
      [&](RenderDevice& dev) {
        const float rows = std::ceil(static_cast<float>(count) / (2.0f * kColumns));
        const float depth = 0.8f * static_cast<float>(kRobots / kColumns);
        for (uint32_t i = 0; i < count; ++i) {
          const glm::vec3 at{static_cast<float>(i % (2 * kColumns)) * 0.4f - 9.6f, 0.4f,
                             static_cast<float>(i / (2 * kColumns)) * depth / rows};
          dev.DrawMesh(sphere, glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(0.3f, 0.7f, 0.3f)),
                       {0.2f, 0.45f, 0.95f, 1});
        }
      },
      gBareStats);
}

BENCHMARK(RobotFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BareBatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gFrameSeconds <= 0 || gBareSeconds <= 0) {
    std::printf("render: no offscreen device (%s)\n", gWhyNot.c_str());
    gDevice.reset();
    return 1;
  }
  const double ratio = gFrameSeconds / gBareSeconds;
  std::printf("robot frame: %.2f ms, %u draw calls, %u triangles, %u instances\n", gFrameSeconds * 1e3,
              gFrameStats.drawCalls, gFrameStats.triangles, gFrameStats.instances);
  std::printf("bare batch:  %.2f ms, %u draw calls, %u triangles\n", gBareSeconds * 1e3, gBareStats.drawCalls,
              gBareStats.triangles);
  std::printf("render: frame vs bare batch %.2f (goal <= 2.0)\n", ratio);
  gDevice.reset();
  return 0;
}
