// The whole game loop headless: the autoplay bot plays 50 battles from a new account (start-up,
// merges, battles, rollers, rebuilds). The figure is simulated time over wall time: how much
// faster than a person the loop runs. A bare engine running the same number of empty frames is
// shown beside it for scale. The game runs with the render and audio systems `--headless` installs
// (null device, muted sound), as the shipped binary does.
#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/Backends.h"
#include "app/GameHost.h"
#include "app/GameOptions.h"
#include "content/prefabs/RegisterContent.h"
#include "engine/core/Engine.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"

namespace {
namespace fs = std::filesystem;

gs::app::AutoplayReport PlayOnce(int battles, uint64_t seed) {
  const fs::path dir = fs::temp_directory_path() / "gearstrike-bench-autoplay";
  fs::remove_all(dir);
  eng::StoragePaths::SetDataDirOverride(dir);
  eng::Prefs::ResetForTesting();
  gs::app::GameOptions shipped;
  shipped.headless = true;
  shipped.autoplay = battles;
  shipped.seed = seed;
  gs::app::HostDisplay display = gs::app::OpenDisplay(shipped);
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = seed;
  eng::Engine engine(cfg);
  gs::app::InstallCoreServices(engine);
  gs::app::InstallRenderAndAudio(engine, shipped, display);
  gs::content::RegisterAll();
  gs::app::AutoplayOptions options;
  options.battles = battles;
  options.seed = seed;
  return gs::app::RunAutoplay(options);
}

double BareSeconds(int64_t frames) {
  const auto t0 = std::chrono::steady_clock::now();
  {
    eng::Engine engine;
    gs::app::InstallCoreServices(engine);
    engine.RunFrames(static_cast<int>(frames));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  eng::Log::SetEnabled(false);
  const gs::app::AutoplayReport r = PlayOnce(50, 1);
  std::fputs(r.Summary().c_str(), stdout);
  if (!r.mError.empty()) std::printf("autoplay: run broke off: %s\n", r.mError.c_str());
  const double bare = BareSeconds(r.mFrames);
  std::printf("whole game loop: %.0f frames/s (%.3f ms a frame); bare engine, same frames: %.0f frames/s\n",
              r.framesPerSecond(), r.mFrames > 0 ? 1000.0 * r.mWallSeconds / r.mFrames : 0.0,
              bare > 0 ? r.mFrames / bare : 0.0);
  std::printf("autoplay: simulated vs wall time %.1f (goal >= 30)\n", r.speedup());
  return r.mError.empty() ? 0 : 1;
}
