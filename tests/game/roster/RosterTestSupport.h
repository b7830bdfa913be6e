#pragma once
// A headless battle stage with the roster's real objects (catalogues, 7 × 7 board, overlay), a
// save store, the shipped weights and cell order, the stage camera, and small test team
// templates ("TestTeam/<id>": a RobotTeam with N inactive units and a controller-less animator,
// so the triggers it gets stay readable).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameHost.h"
#include "content/prefabs/grid/GridBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/ConfigManager.h"
#include "game/core/DataManager.h"
#include "game/roster/RobotGridManager.h"
#include "game/roster/RobotTeamUI.h"
#include "game/roster/RobotUnitManager.h"
#include "tests/support/RecordingEvents.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

// Ids with a test template: every level of kinds 1 and 3, kind 2 up to level 4 (204 + 204 has
// nothing to become).
inline std::vector<int> TestTeamIds() {
  std::vector<int> ids;
  for (int l = 1; l <= 7; ++l) ids.push_back(100 + l);
  for (int l = 1; l <= 4; ++l) ids.push_back(200 + l);
  for (int l = 1; l <= 7; ++l) ids.push_back(300 + l);
  return ids;
}

inline void RegisterTestTeams() {
  for (int id : TestTeamIds())
    eng::Resources::Register("TestTeam/" + std::to_string(id), [id] {
      eng::GameObject* go = eng::GameObject::Create("Team_" + std::to_string(id));
      auto* team = go->AddComponent<RobotTeam>();
      team->mTeamID = id;
      team->mTeamIconSprite = {"icon_" + std::to_string(id)};
      team->mAnimator = go->AddComponent<eng::Animator>();
      const int units = id / 100 == 1 ? 5 : 4;
      for (int i = 0; i < units; ++i) {
        eng::GameObject* unit = eng::GameObject::Create("Unit", go->transform());
        unit->SetActive(false);
        team->mRobotList.emplace_back(unit->AddComponent<RobotBase>());
      }
      return go;
    });
}

class RosterTest : public ::testing::Test {
 protected:
  RosterTest() {
    app::InstallCoreServices(world.engine());
    RegisterTestTeams();
    store = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
    store->AddData("Account.Level", "1", "");
    config = eng::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    config->mUnitGetPercent = {30, 24, 20, 16, 12, 10, 8};
    config->mUnitUnLockOrder = {102, 106, 202, 206, 302, 306, 404, 403, 405, 402, 406, 101, 107, 201,
                                207, 301, 307, 401, 407, 504, 503, 505, 502, 506, 501, 507, 604, 603,
                                605, 602, 606, 601, 607, 704, 703, 705, 702, 706, 701, 707};
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<eng::Camera>();
    cam->transform()->SetPosition({0, 18, -16});
    cam->transform()->SetEulerAngles({48, 0, 0});
  }
  ~RosterTest() override { eng::InputInjector::Clear(); }

  void Save(const std::string& key, const std::string& value) { store->AddData(key, value, ""); }

  // Builds the roster; its first frame rebuilds the board from the save.
  void BuildBoard() {
    roster = content::BuildRoster();
    roster.mTeams->mTeamTemplateList = RobotTeamManager::TemplatesUnder("TestTeam/");
    world.Frames(1);
  }
  RobotGridManager& grid() { return *roster.mGrid; }
  RobotTeamManager& teams() { return *roster.mTeams; }

  // Account.RobotTeamGrid as written to the account file (not just the tree in memory).
  std::string SavedGrid() const { return SavedKey("RobotTeamGrid"); }
  std::string SavedKey(const std::string& name) const {
    if (!store->IsFileExist("Account.dat")) return "<absent>";
    DataItem root = store->ReadDataItem("Account.dat");
    const DataItem* item = DataManager::getDataItem(name, &root.mItemList);
    return item ? item->mValue : "<absent>";
  }

  int TeamIdOn(int grid_id) {
    RobotGrid* g = grid().FindGrid(grid_id);
    return g && g->team() ? g->team()->mTeamID : 0;
  }

  eng::Vec2 CellPixel(int grid_id) const {
    const eng::Vec3 s = camera->WorldToScreenPoint(content::CellPosition(grid_id));
    return {s.x, s.y};
  }
  // Press on `from`, hold over each point in turn (one frame each), release over the last.
  void Drag(eng::Vec2 from, const std::vector<eng::Vec2>& over) {
    eng::InputInjector::PointerDown(from);
    world.Frames(1);
    eng::Vec2 last = from;
    for (eng::Vec2 p : over) {
      eng::InputInjector::PointerMove(p);
      world.Frames(1);
      last = p;
    }
    eng::InputInjector::PointerUp(last);
    world.Frames(1);
  }
  void DragCell(int from, int to) { Drag(CellPixel(from), {CellPixel(to)}); }

  TestWorld world;
  RecordingGridEvents gridEvents;  // what the board tells the screens above it
  DataManager* store = nullptr;
  ConfigManager* config = nullptr;
  eng::Camera* camera = nullptr;
  content::RosterObjects roster;
};

}  // namespace gs::test
