#include "app/GameHost.h"

#include <memory>

#include "content/prefabs/RegisterContent.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace gs::app {

int RunGame(const GameOptions& options) {
  eng::EngineConfig cfg;
  cfg.headless = options.headless || options.autoplay > 0 || options.frames > 0;
  cfg.seed = options.seed;
  eng::Engine engine(cfg);
  content::RegisterAll();
  engine.RunFrames(options.frames);
  return 0;
}

}  // namespace gs::app
