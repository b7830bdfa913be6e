/*
 * Runs a battle through two flags. The tap in StartBattle grades the arrow and queues a timed
 * sequence, and that sequence calls BattleStart_Fight, which raises mIsBattleStart. From then on
 * Update checks both sides each frame until one has no living team, and BattleFinish passes the
 * outcome to BattleEvents. ReleaseBattle lowers both flags so that the next tap starts afresh. The
 * tap time feeds both the turning rate and the moment of separation.
 */
#include "game/battle/BattleManager.h"

#include <cmath>
#include <string>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/io/Prefs.h"
#include "game/battle/BattleArrow.h"
#include "game/battle/BattleBuilder.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/IdText.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"

namespace gs {

BattleManager* BattleManager::mInstance = nullptr;

BattleManager::BattleManager() { mInstance = this; }
// Clears the pointer only while it still names this object, so destroying an older manager does
// not unset a newer one.
BattleManager::~BattleManager() {
  if (mInstance == this) mInstance = nullptr;
}

namespace {
// An empty list, or one whose refs all give null, counts as dead, so a battle without enemy teams
// ends on the first Update of the fight.
bool AllDead(const TeamList& list) {
  for (const auto& ref : list)
    if (const RobotTeam* team = ref.Get(); team && !team->mIsAllDead) return false;
  return true;
}

int UnitCount(const TeamList& list) {
  int n = 0;
  for (const auto& ref : list)
    if (const RobotTeam* team = ref.Get()) n += static_cast<int>(team->mRobotList.size());
  return n;
}
}  // namespace

// The rate climbs in steps: with base 10 it is 10 before 10 s, 12 from 10 s, 18 from 20 s and 28
// from 30 s.
float BattleManager::TurnFactorAt(float base, float seconds) {
  const float n = std::floor(seconds / 10.0f);
  return base * (n * n / 5.0f + 1.0f);
}

void BattleManager::Start() {
  if (eng::GameObject* debug = mDebuCanvas.Get()) debug->SetActive(false);
  mIsBattleStart = false;
  mIsBattleFinish = false;
}

void BattleManager::StartBattle() {
  BattleTable* table = BattleTable::mInstance;
  const float angle = mBattleArrow ? mBattleArrow->BattleStart() : 0.0f;
  const ConfigManager* cfg = ConfigManager::mInstance;
  const ArrowResult grade = BattleArrow::Grade(angle, cfg ? cfg->mPerfectAngle : std::vector<float>{});
  if (table) {
    table->mArrowAngle = angle;
    table->mArrowResult = grade;
  }
  BattleEvents* events = BattleEvents::Current();
  if (events) {
    events->HideStageInfoPanel();
    events->ShowArrowResult(grade);
  }
  // The callbacks run 0.8 s and 1.3 s after the tap, so they hold a Ref and check it in case the
  // manager is gone by then.
  eng::Ref<BattleManager> self(this);
  eng::Tweens::Sequence()
      .AppendInterval(0.8f)
      .AppendCallback([self] {
        if (BattleManager* m = self.Get()) m->BattleStart_Fight();
      })
      .AppendInterval(0.5f)
      .AppendCallback([self] {
        if (BattleManager* m = self.Get())
          if (eng::GameObject* canvas = m->mBattleCanvas.Get()) canvas->SetActive(false);
      })
      .SetTarget(this);
  if (const RobotTeamManager* teams = RobotTeamManager::mInstance)
    mRobotCount += UnitCount(teams->mEnemyTeamInBattleList) + UnitCount(teams->mTeamInBattleList);
  mBattleStartTime = eng::Time::time();
  if (events) events->SetGameFrameRate();
}

void BattleManager::BattleStart_Fight() {
  if (RobotTeamManager* teams = RobotTeamManager::mInstance) teams->StartBattle();
  mIsBattleStart = true;
  mIsBattleFinish = false;
  eng::Tweens::DelayedCall(1.0f, [] {
    if (BattleEvents* ev = BattleEvents::Current()) ev->CameraBattleStart();
  }).SetTarget(this);
}

void BattleManager::Update() {
  // Stopping at the finish flag keeps the outcome from being reported again on every later frame.
  if (!mIsBattleStart || mIsBattleFinish) return;
  const float since_tap = eng::Time::time() - mBattleStartTime;
  mCurrentForceTrunFactor = TurnFactorAt(mForceTrunFactor, since_tap);

  RobotTeamManager* teams = RobotTeamManager::mInstance;
  // With no team manager there is nothing to fight over, so the battle ends at once with both
  // sides counted as dead.
  if (!teams) {
    BattleFinish(true, true);
    return;
  }
  // Measured from the tap, so about 3.2 s after the teams start. Once true, it repeats the call
  // every frame until the battle ends.
  if (since_tap >= 4.0f && mRobotCount <= 1000) {
    // Copies: separating never changes the lists, but the walk must not depend on it.
    for (const TeamList* list : {&teams->mEnemyTeamInBattleList, &teams->mTeamInBattleList}) {
      const TeamList side = *list;
      for (const auto& ref : side)
        if (RobotTeam* team = ref.Get()) team->SeparateTheTeam();
    }
  }
  const bool enemy_dead = AllDead(teams->mEnemyTeamInBattleList);
  const bool player_dead = AllDead(teams->mTeamInBattleList);
  // Both sides can fall in the same frame; both flags are passed on and the receiver decides what
  // a draw means.
  if (enemy_dead || player_dead) BattleFinish(enemy_dead, player_dead);
}

void BattleManager::LateUpdate() {
  // The finish flag is not tested here, so the camera keeps following after the outcome until
  // ReleaseBattle.
  if (!mIsBattleStart) return;
  ++mUpdateCameraFightingTargetCount;
  if (BattleEvents* ev = BattleEvents::Current()) ev->CameraUpdateFightingTarget();
}

void BattleManager::BattleFinish(bool is_enemy_all_death, bool is_player_all_death) {
  mIsBattleFinish = true;
  // Levels up to 7 report their end once per save: the preference is written and saved first, so
  // replaying the level finds it set to 1 and skips the event.
  if (const BattleTable* table = BattleTable::mInstance; table && table->mLevel <= 7) {
    const std::string event = IdText("End_", table->mLevel);
    if (eng::Prefs::GetInt(event) != 1) {
      eng::Prefs::SetInt(event, 1);
      eng::Prefs::Save();
      if (BattleEvents* ev = BattleEvents::Current())
        ev->TrackRichEvent(event, IdText("level:", table->mLevel));
    }
  }
  if (BattleEvents* ev = BattleEvents::Current()) ev->BattleFinish(is_enemy_all_death, is_player_all_death);
}

void BattleManager::ReleaseBattle() {
  // Lowered before anything is torn down, so neither Update nor LateUpdate acts on a battle that
  // is being released.
  mIsBattleStart = false;
  mIsBattleFinish = false;
  BattleEvents* events = BattleEvents::Current();
  if (events) events->GridReleaseBattle();
  if (RobotTeamManager* teams = RobotTeamManager::mInstance) teams->ReleaseBattle();
  if (events) events->EffectReleaseBattle();
  if (BattleBuilder* builder = mBattleBuilder.Get()) builder->ReleaseBattle();
  if (eng::GameObject* canvas = mBattleCanvas.Get()) canvas->SetActive(true);
  if (BattleArrow* arrow = mBattleArrow.Get()) arrow->ReleaseBattle();
}

}  // namespace gs
