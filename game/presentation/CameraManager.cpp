/*
 * Feeds the camera rig: animator triggers choose the framing, and target groups tell it what to
 * keep in view. SceneLoad, ReadyToFight and BattleStart follow the course of a battle. The ready
 * targets are rebuilt from the grid on request, while the fight target keeps one entry whose
 * radius eases towards its goal. This component asks for no updates of its own, so the fight
 * framing moves only when UpdateCameraFightingTarget is called, and needs repeated calls to
 * settle.
 */
#include "game/presentation/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/rig/TargetGroup.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/presentation/BattleSceneController.h"
#include "game/presentation/CameraEffect.h"
#include "game/roster/RobotGrid.h"
#include "game/roster/RobotGridManager.h"

namespace gs {

CameraManager* CameraManager::mInstance = nullptr;

CameraManager::CameraManager() { mInstance = this; }

CameraManager::~CameraManager() {
  if (mInstance == this) mInstance = nullptr;
}

void CameraManager::SetTrigger(const char* name) {
  if (eng::Animator* a = mAnimator.Get()) a->SetTrigger(name);
}

namespace {
// A rebuilt battle may bring another chapter and another level's weather.
void RefreshStageLook() {
  // Either part may be absent, and each is refreshed independently of the other.
  if (BattleSceneController* look = BattleSceneController::Current()) look->UpdateScene();
  if (CameraEffect::mInstance) CameraEffect::mInstance->Effect();
}
}  // namespace

void CameraManager::SceneLoad() {
  // Widens the fight framing from the default 1 to 2; nothing here sets it back, so later fights
  // keep the wider margin.
  mFightingTargetRadiusOffset = 2;
  SetTrigger("scene_load");
  RefreshStageLook();
}

void CameraManager::ReadyToFight() {
  SetTrigger("ready_to_fight");
  UpdateCameraReadyTarget();
  RefreshStageLook();
}

void CameraManager::UpdateCameraReadyTarget() {
  std::vector<eng::Transform*> cells, corners;
  if (RobotGridManager* grid = RobotGridManager::mInstance)
    for (const eng::Ref<RobotGrid>& ref : grid->mGridList) {
      RobotGrid* cell = ref.Get();
      if (!cell) continue;
      if (cell->mIsUnlock) cells.push_back(cell->transform());
      // The ID packs row and column as row * 100 + column: 107 is row 1, column 7, a corner, while
      // 407 is only on the edge.
      const int row = cell->mGridID / 100, col = cell->mGridID % 100;
      // An unlocked corner lands in both lists and so becomes two targets, one with each radius.
      if ((row == 1 || row == 7) && (col == 1 || col == 7)) corners.push_back(cell->transform());
    }
  UpdateCameraReadyTarget(cells, corners);
}

void CameraManager::UpdateCameraReadyTarget(const std::vector<eng::Transform*>& unlocked_cells,
                                            const std::vector<eng::Transform*>& board_corners) {
  eng::TargetGroup* group = mReadyFightingTargetGroup.Get();
  if (!group) return;
  // The radius shrinks by 0.075 per cell: 25 cells give 2.8, and 49 give 1.0, the same as a board
  // corner. The formula has no lower bound and turns negative from 63 cells on.
  const float radius = ReadyTargetRadius(static_cast<int>(unlocked_cells.size()));
  std::vector<eng::TargetGroup::Target>& targets = group->targets();
  // The list is rebuilt from nothing, so cells from an earlier call do not linger.
  targets.clear();
  for (eng::Transform* cell : unlocked_cells)
    if (cell) targets.push_back({eng::Ref<eng::Transform>(cell), 1, radius});
  if (eng::Transform* enemy = mReadyFightingEnemyTarget.Get())
    targets.push_back({eng::Ref<eng::Transform>(enemy), 1, radius});
  for (eng::Transform* corner : board_corners)
    if (corner) targets.push_back({eng::Ref<eng::Transform>(corner), 1, kBoardCornerRadius});
}

void CameraManager::HoldReadyView() {
  // With no targets the board camera keeps its last place.
  if (eng::TargetGroup* group = mReadyFightingTargetGroup.Get()) group->targets().clear();
}

void CameraManager::BattleStart() {
  SetTrigger("fighting");
  // Aims the fight camera in the same call as the trigger, so it does not start from the previous
  // fight's centre.
  UpdateCameraFightingTarget();
}

void CameraManager::UpdateCameraFightingTarget() {
  std::vector<FightingTeam> teams;
  // Without a team manager the list stays empty and the focus falls back to the world origin.
  if (RobotTeamManager* manager = RobotTeamManager::mInstance)
    for (const TeamList* list : {&manager->mTeamInBattleList, &manager->mEnemyTeamInBattleList})
      for (const eng::Ref<RobotTeam>& ref : *list)
        if (RobotTeam* team = ref.Get())
          teams.push_back(
              {team->mTeamMemberCenter, team->mIsAllDead, list == &manager->mEnemyTeamInBattleList});
  UpdateCameraFightingTarget(teams);
}

namespace {
// A centre with a NaN or infinite coordinate would spoil the sums and the spread, so such a team
// is ignored like a dead one.
bool Counts(const FightingTeam& t) {
  const eng::Vec3& c = t.mTeamMemberCenter;
  return !t.mIsAllDead && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

// While the two sides are still far apart the close camera rides with the player's teams (the
// enemy ahead shows at the top of the view) instead of the empty ground between them; from
// kMeetGap on it holds the middle of both.
constexpr float kMeetGap = 8, kApartGap = 18;

// Averages the live teams of each side, then moves from the player's average towards the enemy's
// as the gap closes. At a gap of 18 or more the focus stays on the player's side; at 13 reach is
// 0.5, a quarter of the way across; at 8 or less it is the midpoint. With one side left it is that
// side's average, and with none the origin.
eng::Vec3 FightFocus(const std::vector<FightingTeam>& teams) {
  // Indexed by mIsEnemy: 0 is the player's side, 1 the enemy's.
  eng::Vec3 sum[2]{eng::Vec3(0), eng::Vec3(0)};
  int live[2] = {0, 0};
  for (const FightingTeam& t : teams)
    if (Counts(t)) sum[t.mIsEnemy] += t.mTeamMemberCenter, ++live[t.mIsEnemy];
  if (live[0] == 0 && live[1] == 0) return eng::Vec3(0);
  if (live[0] == 0 || live[1] == 0) return live[0] ? sum[0] / float(live[0]) : sum[1] / float(live[1]);
  const eng::Vec3 own = sum[0] / float(live[0]), enemy = sum[1] / float(live[1]);
  eng::Vec3 across = enemy - own;
  // Height is left out of the gap measurement only; the returned focus still blends it.
  across.y = 0;
  const float reach = std::clamp((kApartGap - glm::length(across)) / (kApartGap - kMeetGap), 0.0f, 1.0f);
  return own + (enemy - own) * (0.5f * reach);
}
}  // namespace

void CameraManager::UpdateCameraFightingTarget(const std::vector<FightingTeam>& teams) {
  const eng::Vec3 centre = FightFocus(teams);
  eng::Transform* point = mFightingCenter.Get();
  if (point) point->SetPosition(centre);

  // Starting from 1 keeps the radius from collapsing when a single team stands exactly on the
  // focus.
  float spread = 1;
  for (const FightingTeam& t : teams)
    if (Counts(t)) spread = std::max(spread, glm::length(t.mTeamMemberCenter - centre));

  eng::TargetGroup* group = mFightingTargtGroup.Get();
  if (!group) return;
  std::vector<eng::TargetGroup::Target>& targets = group->targets();
  if (targets.empty()) {
    if (!point) return;
    // The first target starts at its full goal radius, so there is no slow zoom from zero.
    targets.push_back({eng::Ref<eng::Transform>(point), 1, spread + mFightingTargetRadiusOffset});
  }
  float& radius = targets.front().radius;
  const float goal = spread + mFightingTargetRadiusOffset;
  // Covers half of the remaining difference per second: with a frame of 0.02 s the step is 0.01,
  // so a radius of 6 with goal 10 becomes 6.04. The cap at 1 stops a frame longer than two seconds
  // from overshooting.
  const float step = std::min(1.0f, eng::Time::deltaTime() * 0.5f);
  if (std::isfinite(goal)) radius += (goal - radius) * step;
  // Easing cannot bring a NaN or infinite radius back, so it is replaced by the goal outright.
  if (!std::isfinite(radius)) radius = goal;
}

}  // namespace gs
