// Arbitrary text through every balance-table converter: it parses or raises the clear error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/ConfigConverters.h"
#include "game/core/ConfigManager.h"
#include "game/core/TableText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto engine = std::make_unique<eng::Engine>();
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::GameObject* go = eng::GameObject::Create("fuzz");
  auto* cfg = go->AddComponent<gs::ConfigManager>();
  gs::converter::CommonConfig common;
  gs::converter::LevelConfig level;
  gs::converter::ChapterConfig chapter;
  gs::converter::BossConfig boss;
  gs::converter::LevelUpSixConfig six;
  gs::converter::LevelDiffConfig diff;
  gs::converter::RobotConfig unit;
  unit.mGetPercentConfigFile = text;
  gs::TableConverter* all[] = {&common, &level, &chapter, &boss, &six, &diff, &unit};
  for (gs::TableConverter* c : all) {
    c->mConfigFile = text;
    try {
      c->OnLoadedConverter();
    } catch (const gs::TableError&) {
    }
  }
  (void)cfg;
  eng::Destroy(go);
  engine->FlushDestroyed();
  return 0;
}
