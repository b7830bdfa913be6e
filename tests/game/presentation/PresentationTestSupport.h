#pragma once
// A headless battle stage with the presentation's real objects (camera rig, weather, stage look),
// a save store and the level table, built as a scene build would build them.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "content/prefabs/presentation/BattlePresentation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "game/core/BattleTable.h"
#include "game/core/DataManager.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

class PresentationTest : public ::testing::Test {
 protected:
  PresentationTest() {
    app::InstallCoreServices(world.engine());
    eng::RenderSettings::ResetToDefaults();
    store = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
    store->AddData("Account.Level", "1", "");
    world.engine().BeginConstruction();
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<eng::Camera>();
    table = eng::GameObject::Create("BattleTable")->AddComponent<BattleTable>();
    objects = content::BuildBattlePresentation(cam);
    world.engine().EndConstruction();
    world.Frames(1);
  }
  ~PresentationTest() override {
    eng::RenderSettings::ResetToDefaults();
    eng::Screen::ResetToDefaults();
  }

  void SetLevel(int level) { store->AddData("Account.Level", std::to_string(level), ""); }

  TestWorld world;
  DataManager* store = nullptr;
  eng::Camera* camera = nullptr;
  BattleTable* table = nullptr;
  content::PresentationObjects objects;
};

}  // namespace gs::test
