// Headless start-up, from the first scene to the main screen with the first battle prepared,
// against a bare engine running the same number of empty frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/core/log/Log.h"
#include "tests/support/GameScenario.h"

namespace {
namespace fs = std::filesystem;

int gFrames = 0;
// A data folder as a finished start-up leaves it, for the runs on an existing save.
const fs::path gSaved = fs::temp_directory_path() / "gearstrike-bench-startup";

// One start-up from the first scene to the main screen and the engine's end, in ms; `keep`
// copies its data folder to gSaved (that run's time is not used).
double StartUpOnce(bool fresh_account, bool keep = false) {
  const auto t0 = std::chrono::steady_clock::now();
  {
    gs::test::GameScenario game;
    game.Quiet();
    if (!fresh_account) game.DataFrom(gSaved);
    game.Start();
    gFrames = game.startFrames();
    if (keep) {
      fs::remove_all(gSaved);
      fs::copy(game.world().dataDir(), gSaved, fs::copy_options::recursive);
    }
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double BareOnce(int frames) {
  const auto t0 = std::chrono::steady_clock::now();
  {
    eng::Engine engine;
    gs::app::InstallCoreServices(engine);
    engine.RunFrames(frames);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StartUpNewAccount(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(StartUpOnce(true) / 1000.0);
}
void BM_StartUpExistingSave(benchmark::State& state) {
  StartUpOnce(true, true);
  for (auto _ : state) state.SetIterationTime(StartUpOnce(false) / 1000.0);
}
BENCHMARK(BM_StartUpNewAccount)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUpExistingSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

int main(int argc, char** argv) {
  eng::Log::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  double best = 1e9, bare = 1e9;
  StartUpOnce(true, true);
  for (int i = 0; i < 10; ++i) best = std::min(best, StartUpOnce(false));
  for (int i = 0; i < 10; ++i) bare = std::min(bare, BareOnce(gFrames));
  std::printf("start-up: %d frames, %.2f ms; bare engine, same frames: %.2f ms\n", gFrames, best, bare);
  std::printf("startup: headless start-up to main screen %.1f ms (goal <= 50)\n", best);
  return 0;
}
