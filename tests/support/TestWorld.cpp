#include "tests/support/TestWorld.h"

#include <cmath>

#include "engine/core/Time.h"

namespace gs::test {

TestWorld::TestWorld(uint64_t seed) {
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = seed;
  mEngine = std::make_unique<eng::Engine>(cfg);
}

TestWorld::~TestWorld() { mEngine.reset(); }

void TestWorld::Seconds(double s) {
  const int frames = static_cast<int>(std::ceil(s / mEngine->config().virtualFrameStep - 1e-9));
  mEngine->RunFrames(frames);
}

}  // namespace gs::test
