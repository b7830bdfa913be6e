#pragma once
// A headless game run to the main screen (GameScenario) with the battle stage loaded, for the
// battle's tests: the real tables, the real "Stage_Battle" objects and the shipped templates.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleBuilder.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/flow/MainUI.h"
#include "tests/support/GameScenario.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

class BattleWorld : public GameScenario {
 public:
  explicit BattleWorld(uint64_t seed = 1) {
    Seed(seed);
    mReady = Start();
    // The team catalogue comes with the grid; a stage without it still needs the battle lists.
    if (!RobotTeamManager::mInstance)
      eng::GameObject::Create("RobotTeamManager")->AddComponent<RobotTeamManager>();
    // The start-up built the first level behind the main screen; each test builds its own.
    if (BattleManager::mInstance) {
      BattleManager::mInstance->ReleaseBattle();
      world().Frames(1);
    }
  }

  bool ready() const { return mReady && BattleManager::mInstance && BattleTable::mInstance; }
  BattleManager& battle() { return *BattleManager::mInstance; }
  BattleBuilder& builder() { return *BattleManager::mInstance->mBattleBuilder; }
  RobotTeamManager& teams() { return *RobotTeamManager::mInstance; }

  // The player's board in the save ("team:cell," entries) and an enemy formation forced for the
  // next build, then the build itself and the frame in which the teams register.
  void Build(const std::string& grid, const std::string& enemy = "") {
    account::Set("Account.RobotTeamGrid", grid);
    BattleTable::mInstance->mForceEnmeyName = enemy;
    builder().BuildBattle();
    world().Frames(1);
  }
  // Stops the arrow at `angle` degrees and taps start.
  void Tap(float angle) {
    BattleArrow* arrow = battle().mBattleArrow.Get();
    if (eng::Animator* swing = arrow->mAnimator.Get()) swing->SetEnabled(false);
    arrow->mArrow->SetLocalEulerAngles({0, 0, angle});
    battle().StartBattle();
  }
  // Frames until the battle reports its outcome; false when it does not within `seconds`.
  bool RunToFinish(double seconds) {
    return engine().RunUntil([] { return BattleManager::mInstance->mIsBattleFinish; },
                             static_cast<int>(seconds * 30));
  }

 private:
  bool mReady = false;
};

}  // namespace gs::test
