// Offscreen frames at 540x960 of a battle-sized scene through the RenderSystem: shipped unit
// figures (MeshRenderer parts under their own objects, blob shadows) on a ground plane, seen by a
// Camera with fog — 500 units, and the first 50 of them (the others switched off) — against a bare
// device frame of exactly what the 500-unit frame draws (the same meshes, matrices, colours,
// materials and shadows, from a flat list). Rounds interleave the three; the ratio is the median of
// the rounds' ratios and says what the component walk costs on top of the same pixels. Frame
// times are p90 over every frame; the software renderer here is what a window gets too.
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/BenchKit.h"
#include "bench/UnitCrowd.h"
#include "engine/core/Engine.h"
#include "engine/core/log/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

using namespace eng;

namespace {

constexpr int kUnits = 500;
constexpr int kFew = 50;
constexpr int kRounds = 9;
constexpr int kFramesPerRound = 8;

// Per-frame seconds of `frames` frames.
template <class Frame>
void Frames(gfx::RenderDevice& d, Frame&& frame, std::vector<double>& times, double& mean) {
  double sum = 0;
  for (int f = 0; f < kFramesPerRound; ++f) {
    const auto t0 = bench::Clock::now();
    frame();
    d.WaitIdle();
    const double s = bench::Seconds(t0, bench::Clock::now());
    times.push_back(s);
    sum += s;
  }
  mean = sum / kFramesPerRound;
}

}  // namespace

// `--picture <file.png>`: also writes the 500-unit frame, to compare pictures across changes.
int main(int argc, char** argv) {
  Log::SetEnabled(false);
  EngineConfig config;
  config.headless = true;
  Engine engine(config);
  RenderSystem* render = RenderSystem::Install(engine, gfx::BackendKind::Offscreen, {540, 960});
  if (render->backend() != gfx::BackendKind::Offscreen) {
    std::printf("render_battle: no offscreen renderer\n");
    return 1;
  }
  gfx::RenderDevice& d = render->device();
  RenderSettings::SetFogRange(30, 80);
  const std::vector<GameObject*> units = bench::BuildCrowd(kUnits);
  engine.RunFrames(1);
  const bench::DrawList list = bench::CaptureDrawList();
  const gfx::PrimitiveMeshes& p = d.primitives();
  const gfx::FrameParams params = bench::CrowdFrameParams(540, 960);
  auto bare = [&] {
    d.BeginFrame(params);
    for (const bench::DrawList::Item& it : list.items)
      d.DrawMesh(bench::MeshOf(p, it.mesh), it.model, it.colour, it.material);
    for (const bench::DrawList::Shadow& s : list.shadows) d.DrawBlobShadow(s.at, s.radius);
    d.EndFrame();
  };
  auto scene = [&] { render->Render(); };
  auto showFew = [&](bool few) {
    for (int i = kFew; i < kUnits; ++i) units[i]->SetActive(!few);
  };

  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--picture") {
      scene();
      if (!d.Screenshot(argv[i + 1])) std::printf("render_battle: cannot write %s\n", argv[i + 1]);
    }

  std::vector<double> ratios, manyTimes, fewTimes, bareTimes;
  gfx::RenderStats manyStats, fewStats, bareStats;
  for (int r = 0; r < kRounds; ++r) {
    double many = 0, few = 0, b = 0;
    Frames(d, bare, bareTimes, b);
    bareStats = d.Stats();
    Frames(d, scene, manyTimes, many);
    manyStats = d.Stats();
    showFew(true);
    Frames(d, scene, fewTimes, few);
    fewStats = d.Stats();
    showFew(false);
    ratios.push_back(many / b);
  }
  const double p90Many = bench::Percentile(manyTimes, 0.9) * 1e3;
  const double p90Few = bench::Percentile(fewTimes, 0.9) * 1e3;
  std::printf("render_battle: %s renderer, %d x MSAA, %d rounds of %d frames per case\n",
              d.softwareRenderer() ? "software" : "GPU", d.msaaSamples(), kRounds, kFramesPerRound);
  std::printf("  %d units : p50 %.2f ms, p90 %.2f ms, %u draw calls, %u triangles, %u instances\n", kUnits,
              bench::Percentile(manyTimes, 0.5) * 1e3, p90Many, manyStats.drawCalls, manyStats.triangles,
              manyStats.instances);
  std::printf("  %d units  : p50 %.2f ms, p90 %.2f ms, %u draw calls, %u triangles, %u instances\n", kFew,
              bench::Percentile(fewTimes, 0.5) * 1e3, p90Few, fewStats.drawCalls, fewStats.triangles,
              fewStats.instances);
  std::printf("  bare     : p50 %.2f ms, %u draw calls, %u triangles (the 500-unit frame's own list)\n",
              bench::Percentile(bareTimes, 0.5) * 1e3, bareStats.drawCalls, bareStats.triangles);
  std::printf("render_battle: MSAA samples on this %s renderer %d (goal == 0 on software)\n",
              d.softwareRenderer() ? "software" : "GPU", d.msaaSamples());
  std::printf("render_battle: scene frame vs bare device frame of the same draws %.2f (goal <= 2.0)\n",
              bench::Median(ratios));
  std::printf("render_battle: 500-unit frame p90 %.2f ms (goal <= 33)\n", p90Many);
  std::printf("render_battle: 50-unit frame p90 %.2f ms (goal <= 16.7)\n", p90Few);
  std::printf("render_battle: draw calls at 50 vs 500 units %u vs %u (goal equal)\n", fewStats.drawCalls,
              manyStats.drawCalls);
  std::printf("render_battle: peak RSS with the renderer at 500 units %.1f MB (goal < 150)\n",
              static_cast<double>(bench::PeakRssKiB()) / 1024.0);
  return 0;
}
