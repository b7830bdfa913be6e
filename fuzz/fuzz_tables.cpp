// Arbitrary text through every balance-table converter: it parses or raises the clear error.
// The configuration manager and the converters are made once; each input starts from emptied
// tables, so no input sees what an earlier one read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/ConfigConverters.h"
#include "game/core/ConfigManager.h"
#include "game/core/TableText.h"

namespace {

struct Tables {
  eng::Engine engine;
  gs::ConfigManager* cfg = eng::GameObject::Create("fuzz")->AddComponent<gs::ConfigManager>();
  gs::converter::CommonConfig common;
  gs::converter::LevelConfig level;
  gs::converter::ChapterConfig chapter;
  gs::converter::BossConfig boss;
  gs::converter::LevelUpSixConfig six;
  gs::converter::LevelDiffConfig diff;
  gs::converter::RobotConfig unit;
  gs::TableConverter* all[7] = {&common, &level, &chapter, &boss, &six, &diff, &unit};

  void Empty() {
    gs::ConfigManager& m = *cfg;
    m.mUnitPowerFactor.clear();
    m.mUnitUnLockLevel.clear();
    m.mUnitUnLockOrder.clear();
    m.mPerfectAngle.clear();
    m.mUnitGetPercent.clear();
    m.mLevelConfig.clear();
    m.mRobotConfig.clear();
    m.mBossRollerConfigList.clear();
    m.mChapterConfig.clear();
    m.mLevelUpSix.clear();
    m.mLevelDiffConfig.clear();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tables* t = new Tables;
  t->Empty();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  t->unit.mGetPercentConfigFile.assign(text);
  for (gs::TableConverter* c : t->all) {
    c->mConfigFile.assign(text);
    try {
      c->OnLoadedConverter();
    } catch (const gs::TableError&) {
    }
  }
  return 0;
}
