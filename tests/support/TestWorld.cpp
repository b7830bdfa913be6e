#include "tests/support/TestWorld.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/io/Prefs.h"
#include "engine/core/io/StoragePaths.h"

namespace gs::test {

TestWorld::TestWorld(uint64_t seed) {
  // Saves and preferences of a test never touch the player's folder.
  eng::StoragePaths::SetDataDirOverride(mTemp.path());
  eng::Prefs::ResetForTesting();
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = seed;
  mEngine = std::make_unique<eng::Engine>(cfg);
}

TestWorld::~TestWorld() {
  mEngine.reset();
  eng::Prefs::ResetForTesting();
  eng::StoragePaths::ResetForTesting();
}

void TestWorld::Seconds(double s) {
  const int frames = static_cast<int>(std::ceil(s / mEngine->config().virtualFrameStep - 1e-9));
  mEngine->RunFrames(frames);
}

}  // namespace gs::test
