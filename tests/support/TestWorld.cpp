#include "tests/support/TestWorld.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/platform/Clock.h"

namespace gs::test {

TestWorld::TestWorld(uint64_t seed, const std::filesystem::path& disk) {
  if (!disk.empty())
    std::filesystem::copy(
        disk, mTemp.path(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // Saves and preferences of a test never touch the player's folder.
  eng::StoragePaths::SetDataDirOverride(mTemp.path());
  eng::Prefs::ResetForTesting();
  eng::Clock::ResetAhead();  // a developer's clock move ends with its run
  // The real start-up switches the log off; each test starts and ends with it on.
  eng::Log::SetEnabled(true);
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = seed;
  mEngine = std::make_unique<eng::Engine>(cfg);
}

TestWorld::~TestWorld() {
  mEngine.reset();
  eng::Prefs::ResetForTesting();
  eng::StoragePaths::ResetForTesting();
  eng::Log::SetEnabled(true);
}

void TestWorld::Seconds(double s) {
  const int frames = static_cast<int>(std::ceil(s / mEngine->config().virtualFrameStep - 1e-9));
  mEngine->RunFrames(frames);
}

}  // namespace gs::test
