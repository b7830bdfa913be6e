#include "content/prefabs/RegisterContent.h"

#include "content/prefabs/bosses/BossData.h"
#include "content/prefabs/enemies/FormationData.h"
#include "content/prefabs/scenes/FlowScenes.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/platform/Localization.h"

namespace gs::content {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::Localization::LoadFile(eng::StoragePaths::ContentDir() / "loc" / "terms.csv");
  RegisterFlowScenes();
}

std::string LayoutError() {
  // Both read the same file: a parse error is in each, a boss kind error only in the bosses.
  if (!Formations().mError.empty()) return Formations().mError;
  return Bosses().mError;
}

}  // namespace gs::content
