#pragma once
// The unit floor of UnitTestSupport with what bosses need on top: animators, the team manager's
// side lists, and helpers that stand a boss or a champion on the ground ready to fight.
#include <string>

#include "content/prefabs/bosses/BossAnimations.h"
#include "content/prefabs/bosses/BossData.h"
#include "content/prefabs/bosses/BossTemplates.h"
#include "content/prefabs/bosses/ChampionTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "game/battle/BossBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "tests/game/battle/UnitTestSupport.h"

namespace gs::test {

struct BossBattleTest : UnitBattleTest {
  RobotTeamManager* teams = nullptr;

  BossBattleTest() {
    eng::AnimatorSystem::Install(world.engine());
    teams = eng::GameObject::Create("RobotTeamManager")->AddComponent<RobotTeamManager>();
  }

  // A boss of `name` with its first chapter's figures, standing at `at` facing +z, started and
  // holding still (kinematic, collider on, its own timer parked) so a test drives its attacks.
  BossBase* StandBoss(const std::string& name, int layer, const eng::Vec3& at = eng::Vec3(0)) {
    BossBase* boss = content::BuildBoss(content::DefaultFigures(name));
    boss->gameObject()->SetLayerRecursively(layer);
    boss->transform()->SetPosition(at);
    world.Frames(1);
    boss->BattleStart();
    boss->mCollider->SetEnabled(true);
    boss->mCurrentCD = 1e6f;
    return boss;
  }

  // A unit that cannot be moved by blows (kinematic, collider on) so areas stay where they are.
  RobotBase* Post(int unit_id, int layer, const eng::Vec3& at) {
    RobotBase* u = Spawn(unit_id, layer, at);
    u->mCollider->SetEnabled(true);
    return u;
  }

  // A team of the given side holding `units`, on the manager's list, not started.
  RobotTeam* TeamOf(int layer, std::initializer_list<RobotBase*> units) {
    eng::GameObject* go = eng::GameObject::Create("team");
    go->SetLayer(layer);
    auto* team = go->AddComponent<RobotTeam>();
    for (RobotBase* u : units) {
      team->mRobotList.emplace_back(u);
      u->mRobotTeam = team;
    }
    (layer == kPlayerLayer ? teams->mTeamInBattleList : teams->mEnemyTeamInBattleList).emplace_back(team);
    return team;
  }

  // Runs frames until the animator has fired `event` of its current clip; false after `seconds`.
  bool RunToEvent(eng::Animator* animator, const std::string& event, float seconds = 3) {
    bool fired = false;
    animator->RegisterEvent(
        event, [&fired] { fired = true; }, teams);
    for (int i = 0; i < static_cast<int>(seconds * 30) && !fired; ++i) world.Frames(1);
    animator->UnregisterEvents(teams);
    return fired;
  }
};

}  // namespace gs::test
