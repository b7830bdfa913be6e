// Offscreen device frame at 540x960 of 500 shipped unit figures (every part in its own colour and
// material, translucent parts, blob shadows, the ground), against a bare frame in the same run
// drawing the very same meshes with the same matrices (same triangles, same pixels) in one colour
// and one opaque material, with no shadows. Rounds interleave the two; the ratio is the median of
// the rounds' ratios, and says what colours, materials, blending and shadows cost on top of raw
// triangles.
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchKit.h"
#include "bench/UnitCrowd.h"
#include "engine/core/Engine.h"
#include "engine/core/log/Log.h"
#include "engine/render/RenderDevice.h"

using namespace eng;

namespace {

constexpr int kUnits = 500;
constexpr int kRounds = 9;
constexpr int kFramesPerRound = 8;

double Frames(gfx::RenderDevice& d, const std::function<void(gfx::RenderDevice&)>& draw,
              gfx::RenderStats& stats) {
  const gfx::FrameParams params = bench::CrowdFrameParams(540, 960);
  const auto t0 = bench::Clock::now();
  for (int f = 0; f < kFramesPerRound; ++f) {
    d.BeginFrame(params);
    draw(d);
    d.EndFrame();
    d.WaitIdle();
  }
  stats = d.Stats();
  return bench::Seconds(t0, bench::Clock::now()) / kFramesPerRound;
}

}  // namespace

int main() {
  Log::SetEnabled(false);
  gfx::DeviceConfig config;
  config.backend = gfx::BackendKind::Offscreen;
  auto created = gfx::RenderDevice::Create(config);
  if (!created.device) {
    std::printf("render: no offscreen device (%s)\n", created.error.c_str());
    return 1;
  }
  gfx::RenderDevice& d = *created.device;

  bench::DrawList list;
  {
    EngineConfig ec;
    ec.headless = true;
    Engine engine(ec);
    bench::BuildCrowd(kUnits);
    engine.RunFrames(1);
    list = bench::CaptureDrawList();
  }
  const gfx::PrimitiveMeshes& p = d.primitives();
  auto figures = [&](gfx::RenderDevice& dev) {
    for (const bench::DrawList::Item& it : list.items)
      dev.DrawMesh(bench::MeshOf(p, it.mesh), it.model, it.colour, it.material);
    for (const bench::DrawList::Shadow& s : list.shadows) dev.DrawBlobShadow(s.at, s.radius);
  };
  auto bare = [&](gfx::RenderDevice& dev) {
    for (const bench::DrawList::Item& it : list.items)
      dev.DrawMesh(bench::MeshOf(p, it.mesh), it.model, {0.2f, 0.45f, 0.95f, 1}, gfx::MaterialKind::Flat);
  };

  std::vector<double> ratios, figureMs, bareMs;
  gfx::RenderStats figureStats, bareStats;
  for (int r = 0; r < kRounds; ++r) {
    const double b = Frames(d, bare, bareStats);
    const double f = Frames(d, figures, figureStats);
    ratios.push_back(f / b);
    figureMs.push_back(f * 1e3);
    bareMs.push_back(b * 1e3);
  }
  std::printf("render: %d shipped unit figures, %zu parts, %zu shadows, %s renderer, %d x MSAA\n", kUnits,
              list.items.size(), list.shadows.size(), d.softwareRenderer() ? "software" : "GPU",
              d.msaaSamples());
  std::printf("figure frame: %.2f ms median, %u draw calls, %u triangles, %u instances\n",
              bench::Median(figureMs), figureStats.drawCalls, figureStats.triangles, figureStats.instances);
  std::printf("bare batch:   %.2f ms median, %u draw calls, %u triangles\n", bench::Median(bareMs),
              bareStats.drawCalls, bareStats.triangles);
  std::printf("render: figure frame vs bare batch of the same triangles %.2f (goal <= 2.0)\n",
              bench::Median(ratios));
  return 0;
}
