/*
 * Turns parsed formations into scene objects: a root for the formation, a RobotTeamEnemy for each
 * of its teams, and under each team the placeholders that mark where units will stand.
 * Registration stores only builder functions, which look the formation up again by name when they
 * run. The same set of unit ids feeds both RegisterEnemyLayouts and EnemyUnitTemplates, so
 * placeholder names, template paths and registered unit resources must keep the same spelling.
 */
#include "content/prefabs/enemies/EnemyLayouts.h"

#include <algorithm>
#include <set>

#include "content/prefabs/enemies/FormationData.h"
#include "content/prefabs/teams/TeamTemplates.h"
#include "content/prefabs/teams/TeamUnits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "game/battle/IdText.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamEnemy.h"

namespace gs::content {

// Layout (2, 15.5) becomes field (-15.5, 0, 2). The board's cells go through this conversion too,
// so a change here moves both sides.
eng::Vec3 LayoutToField(float x, float z) { return {-z, 0.0f, x}; }

namespace {
// A set, because several roster entries may share one unit id and each id must be registered and
// listed once. A boss id of 0 is what the parser stores when unitId is absent, so it is left out.
std::set<int> UnitIds(const FormationData& data) {
  std::set<int> ids;
  for (const auto& [id, entry] : data.mRoster) ids.insert(entry.mUnitID);
  for (const auto& [name, f] : data.mFormations)
    if (f.mBoss && f.mBoss->mUnitID > 0) ids.insert(f.mBoss->mUnitID);
  return ids;
}

RobotTeamEnemy* MakeTeam(const std::string& name, eng::Transform* parent, int team_id, const eng::Vec3& at) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  auto* team = go->AddComponent<RobotTeamEnemy>();
  team->mTeamID = team_id;
  team->mForceDirection = eng::Vec3(1, 0, 0);
  return team;
}

// The slots and the team body use the same scaled spacing, so the body matches the figures
// standing in it.
void AddPlaceholders(RobotTeamEnemy* team, int unit_id, int count, float scale) {
  const float spacing = UnitSpacing(unit_id) * scale;
  const std::vector<eng::Vec3> slots = TeamSlots(count, spacing);
  BuildTeamBody(team, slots, spacing);
  for (const eng::Vec3& slot : slots) {
    eng::GameObject* p = eng::GameObject::Create(IdText("U", unit_id), team->transform());
    p->transform()->SetLocalPosition(slot);
    p->transform()->SetLocalEulerAngles({0, kEnemyUnitYaw, 0});
    p->transform()->SetLocalScale(eng::Vec3(scale));
    team->mRobotResourceObjList.emplace_back(p);
  }
}
}  // namespace

std::vector<RobotEnemyTemplate> EnemyUnitTemplates() {
  std::vector<RobotEnemyTemplate> list;
  for (int id : UnitIds(Formations())) list.push_back({IdText("U", id), IdText("EnemyUnit/", id)});
  return list;
}

eng::GameObject* BuildEnemyLayout(const std::string& name) {
  const FormationData& data = Formations();
  auto it = data.mFormations.find(name);
  return it == data.mFormations.end() ? nullptr : BuildEnemyLayout(it->second, data);
}

eng::GameObject* BuildEnemyLayout(const Formation& f, const FormationData& data) {
  eng::GameObject* root = eng::GameObject::Create(f.mName);
  int index = 0;
  for (const FormationTeam& t : f.mTeams) {
    auto roster = data.mRoster.find(t.mTeamID);
    // A team with no roster entry uses its team id as the unit id, the same default the parser
    // gives a roster entry without unitId.
    const int unit_id = roster != data.mRoster.end() ? roster->second.mUnitID : t.mTeamID;
    // The running index keeps names apart when a formation has the same team twice: Team_0_203 and
    // Team_1_203.
    RobotTeamEnemy* team = MakeTeam(IdText("Team_", index++) + IdText("_", t.mTeamID), root->transform(),
                                    t.mTeamID, LayoutToField(t.mX, t.mZ));
    // A count of zero or less still gives one placeholder, so no team is left empty.
    AddPlaceholders(team, unit_id, std::max(1, TeamUnitCount(data, t)), 1.0f);
    team->mTeamName = roster != data.mRoster.end() ? roster->second.mName : "Soldier";
  }
  if (f.mBoss) {
    const FormationBoss& b = *f.mBoss;
    RobotTeamEnemy* team =
        MakeTeam("Boss_" + b.mName, root->transform(), b.mUnitID, LayoutToField(b.mX, b.mZ));
    team->mTeamName = b.mName;
    if (f.mDev) {
      // Developer layouts hold the boss itself: nothing is replaced when they are added.
      BuildTeamBody(team, {eng::Vec3(0)}, UnitSpacing(b.mUnitID));
      RobotBase* boss = MakeBossUnit(b.mUnitID, team->transform());
      boss->transform()->SetLocalEulerAngles({0, kEnemyUnitYaw, 0});
    } else {
      // The stand-in figure is boss-sized already; the bosses' own figures carry their scale.
      AddPlaceholders(team, b.mUnitID, 1, 1.0f);
    }
  }
  // Done last so that it reaches the teams, placeholders and boss created above. An undefined "AI"
  // layer gives a negative index, which becomes layer 0.
  root->SetLayerRecursively(std::max(0, eng::Layers::NameToLayer("AI")));
  return root;
}

void RegisterEnemyLayouts() {
  for (const auto& [name, f] : Formations().mFormations) {
    // The lambda needs its own copy of the name, since it outlives this loop and a structured
    // binding cannot be captured in C++17.
    const std::string n = name;
    eng::Resources::Register("Enemy/" + n, [n] { return BuildEnemyLayout(n); });
  }
  for (int id : UnitIds(Formations())) {
    eng::Resources::Register(IdText("EnemyUnit/", id),
                             [id]() -> eng::GameObject* { return MakeTeamUnit(id)->gameObject(); });
  }
}

}  // namespace gs::content
