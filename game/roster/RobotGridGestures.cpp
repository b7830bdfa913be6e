// The pointer side of the merge board: pick up, drag, put down, merge and swap.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/io/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/TeamId.h"
#include "game/roster/GridEvents.h"
#include "game/roster/RobotGridManager.h"
#include "game/roster/RobotTeamUI.h"

namespace gs {

namespace {
void SetTeamTrigger(RobotTeam* team, const char* trigger) {
  if (team)
    if (eng::Animator* anim = team->mAnimator.Get()) anim->SetTrigger(trigger);
}

// Without a team manager the limit falls back to 7.
int LevelMaxLimit() { return RobotTeamManager::mInstance ? RobotTeamManager::mInstance->mLevelMaxLimit : 7; }

// Equal ids below the merge limit merge; anything else swaps.
bool CanMerge(const RobotTeam* a, const RobotTeam* b) {
  // The limit itself is excluded: at 7, two level-6 teams merge but two level-7 teams swap. A team
  // also matches itself, so callers must rule out the dragged team's own cell.
  return a && b && a->mTeamID == b->mTeamID && team_id::Level(a->mTeamID) < LevelMaxLimit();
}
}  // namespace

// During a drag the team stays recorded on the cell it was picked up from and only its transform
// moves. Emptying that cell or clearing the selection therefore ends the drag.
RobotTeam* RobotGridManager::draggedTeam() const {
  const RobotGrid* g = mCurrentSelectedGrid.Get();
  return g ? g->team() : nullptr;
}

// A true result also means that Current() is not null, which callers rely on when they use it
// unchecked.
bool RobotGridManager::RecycleOffered() const {
  GridEvents* ev = GridEvents::Current();
  return ev && account::GetInt(key::kLevel, 1) >= ev->RecycleCardLevel();
}

void RobotGridManager::RefreshMarkers() {
  for (const auto& ref : mGridList)
    if (RobotGrid* g = ref.Get()) g->SetMarker(g->mIsUnlock ? mGridUnLockColor : mGridLockColor);
}

// Moves only the figure and its animation. Which cell holds the team is up to the caller, and a
// null team is allowed so that swaps can pass an empty side.
void RobotGridManager::PutDown(RobotTeam* team, RobotGrid* grid) {
  if (!team || !grid) return;
  team->transform()->SetPosition(grid->StandPosition());
  SetTeamTrigger(team, "Idle");
}

void RobotGridManager::PlaySound(const char* clip, const eng::Vec3& where) const {
  if (GridEvents* ev = GridEvents::Current()) ev->PlaySound(clip, where);
}

void RobotGridManager::Update() {
  if (GridEvents* ev = GridEvents::Current(); ev && ev->IsInputBlocked()) return;
  using eng::Input;
  const auto at = [](eng::Vec2 p) { return eng::Vec3(p.x, p.y, 0); };
  const eng::Touch touch = Input::touchCount() > 0 ? Input::GetTouch(0) : eng::Touch{};
  const bool touching = Input::touchCount() > 0;

  // For each operation the mouse is asked first and the touch only if the mouse reports nothing,
  // so a press reported by both is handled once. Select comes before Move, so a press can be
  // followed by a move in the same frame; Release comes before Move, so a move after a finished
  // drag finds no team.
  if (Input::GetMouseButtonDown(0))
    CheckGridOperation(GridOperation::Select, at(Input::mousePosition()));
  else if (touching && touch.phase == eng::TouchPhase::Began)
    CheckGridOperation(GridOperation::Select, at(touch.position));

  if (Input::GetMouseButtonUp(0))
    CheckGridOperation(GridOperation::Release, at(Input::mousePosition()));
  else if (touching && touch.phase == eng::TouchPhase::Ended)
    CheckGridOperation(GridOperation::Release, at(touch.position));

  if (Input::GetMouseButton(0))
    CheckGridOperation(GridOperation::Move, at(Input::mousePosition()));
  else if (touching && touch.phase == eng::TouchPhase::Moved)
    CheckGridOperation(GridOperation::Move, at(touch.position));
}

// Turns a screen point into a cell and passes the operation on. Off the board, or over the
// interface, there is no cell: Select and Move then change no team, while Release still goes
// through with null so that the drag ends.
void RobotGridManager::CheckGridOperation(GridOperation operation, const eng::Vec3& screen_position) {
  RobotGrid* cell = nullptr;
  // The interface takes the pointer first: no world ray while it is over a panel or a button.
  if (!eng::EventSystem::IsPointerOverUI()) {
    const eng::Camera* cam = mCamera.Get() ? mCamera.Get() : eng::Camera::main();
    eng::RaycastHit hit;
    if (cam) {
      const eng::Ray ray = cam->ScreenPointToRay({screen_position.x, screen_position.y});
      // The mask limits the ray to the board's layer, so figures on other layers do not block it.
      // The collider may sit on a child of the cell, hence the search through the parents.
      if (eng::Physics::Raycast(ray.origin, ray.direction, eng::Physics::kInfinity, mLayerMask, &hit) &&
          hit.collider)
        cell = hit.collider->gameObject()->GetComponentInParent<RobotGrid>();
    }
  }
  if (cell) {
    IsOnGround = true;
    switch (operation) {
      case GridOperation::Release:
        TryToReleaseGrid(cell, screen_position);
        break;
      case GridOperation::Move:
        TryToMoveGrid(cell);
        break;
      case GridOperation::Select:
        // A press does not count as being on the board yet; a move or release over a cell sets the
        // flag, and only then can leaving the board bring up the recycle card.
        IsOnGround = false;
        TryToSelectGrid(cell);
        break;
    }
    return;
  }
  if (IsOnGround && draggedTeam() && RecycleOffered())
    GridEvents::Current()->ShowRecycleCard(draggedTeam()->mTeamID);
  if (operation == GridOperation::Release) TryToReleaseGrid(nullptr, screen_position);
}

void RobotGridManager::TryToSelectGrid(RobotGrid* grid) {
  // Cleared before the checks, so a cell passed in the previous drag cannot become this one's
  // target.
  mLastOKGrid.Reset();
  if (!grid || grid->IsEmpty() || !grid->mIsUnlock) return;
  mCurrentSelectedGrid = grid;
  SetTeamTrigger(grid->team(), "Selected");
  RefreshMarkers();
  grid->SetMarker(mGridSelectedColor);
  if (RobotTeamUI* ui = RobotTeamUI::mInstance)
    ui->UpdateUI(grid->StandPosition(), grid->team(), true, false);
}

void RobotGridManager::TryToMoveGrid(RobotGrid* grid) {
  RobotTeam* dragged = draggedTeam();
  // Over a locked cell nothing changes: the team stays on the last unlocked cell it passed.
  if (!grid || !grid->mIsUnlock || !dragged) return;
  if (RecycleOffered()) GridEvents::Current()->ShowTrash(team_id::Level(dragged->mTeamID) < 2);
  dragged->transform()->SetPosition(grid->StandPosition());
  RefreshMarkers();
  grid->SetMarker(mGridSelectedColor);
  // Occupied cells are remembered too, so a release off the board still merges or swaps with the
  // last cell passed.
  mLastOKGrid = grid;

  bool move_ok = false;
  bool upgrade_ok = false;
  if (grid->IsEmpty()) {
    move_ok = true;
  } else if (CanMerge(grid->team(), dragged)) {
    move_ok = true;
    // The dragged team's own cell passes CanMerge, but there is nothing to upgrade there. Over a
    // different team both flags stay false; they only drive the overlay, and a release there still
    // swaps.
    upgrade_ok = grid->team() != dragged;
  }
  if (RobotTeamUI* ui = RobotTeamUI::mInstance)
    ui->UpdateUI(grid->StandPosition(), dragged, move_ok, upgrade_ok);
}

// Ends the drag in one of five ways, tried in order: a panel item takes the team, it moves to an
// empty cell, merges, swaps, or goes home. The target is the last good cell, not necessarily the
// one under the pointer.
void RobotGridManager::TryToReleaseGrid(RobotGrid* grid, const eng::Vec3& screen_position) {
  RobotGrid* selected = mCurrentSelectedGrid.Get();
  RobotTeam* dragged = draggedTeam();
  if (!selected || !dragged) return;
  // Copied now because the team may be gone by the time the overlay needs its level.
  const int dragged_id = dragged->mTeamID;
  if (grid && grid->mIsUnlock && grid->IsEmpty()) mLastOKGrid = grid;

  eng::Vec3 overlay_at = selected->StandPosition();
  bool merged = false;
  RobotGrid* target = mLastOKGrid.Get();
  if (CheckReleaseOnUI(dragged, screen_position)) {
    // A panel item took the team; the overlay fades where the team was picked up.
  } else if (target && target->mIsUnlock && target->IsEmpty()) {
    // Both cells are updated before saving, so the team is recorded exactly once.
    target->mRobotTeam = dragged;
    selected->mRobotTeam.Reset();
    PutDown(dragged, target);
    SaveGridRobotTeam();
    overlay_at = target->StandPosition();
    PlaySound("drop", overlay_at);
  } else if (target && !target->IsEmpty() && target != selected) {
    if (CanMerge(target->team(), dragged)) {
      const int level = MergeUnit(target, selected);
      if (RobotTeamUI* ui = RobotTeamUI::mInstance) ui->MergeTeam(target->StandPosition(), level);
      // The preference limits this event to the first merge on the device.
      if (eng::Prefs::GetInt("Synthesis") != 1) {
        eng::Prefs::SetInt("Synthesis", 1);
        if (GridEvents* ev = GridEvents::Current()) ev->TrackingRichEvent("Synthesis", "");
      }
      merged = true;
    } else {
      ChangeRobotPosition(selected, target);
      overlay_at = target->StandPosition();
      PlaySound("drop", overlay_at);
    }
  } else {
    overlay_at = CurrentMoveIgnore();
  }

  if (!merged)
    if (RobotTeamUI* ui = RobotTeamUI::mInstance) {
      ui->UpdateUI(overlay_at, team_id::Level(dragged_id));
      ui->HideDelay(0.3f);
    }

  // Cleared only after the branches, because CurrentMoveIgnore still needs the selection to send
  // the team home.
  mCurrentSelectedGrid.Reset();
  RefreshMarkers();
  if (RecycleOffered()) {
    IsOnGround = false;
    if (GridEvents* ev = GridEvents::Current()) ev->HideRecycle();
  }
}

// Replaces the two teams with one of the next id on grid_to and returns the level found there
// afterwards, or 0 if either cell was empty. For example, two 203 teams ask for a 204.
int RobotGridManager::MergeUnit(RobotGrid* grid_to, RobotGrid* grid_from) {
  if (!grid_to || !grid_from || !grid_to->team() || !grid_from->team()) return 0;
  RobotTeamManager* teams = RobotTeamManager::mInstance;
  RobotTeam* merged = teams ? teams->GetRobotTeam(grid_to->team()->mTeamID + 1) : nullptr;
  if (!merged) {
    // No template for the next level: both teams stay, the dragged one goes home.
    PutDown(grid_from->team(), grid_from);
    PlaySound("refuse", grid_from->StandPosition());
  } else {
    eng::Destroy(grid_to->team()->gameObject());
    eng::Destroy(grid_from->team()->gameObject());
    // Both cells let go of the destroyed teams before the new one is placed on the target.
    grid_from->mRobotTeam.Reset();
    grid_to->mRobotTeam.Reset();
    AddRobotTeamToGrid(merged, grid_to, true);
    if (GridEvents* ev = GridEvents::Current()) ev->UpdatePanelInfo();
  }
  // Read again from the cell: this is the new team after a merge, or the old one after a refusal.
  const RobotTeam* now = grid_to->team();
  return now ? team_id::Level(now->mTeamID) : 0;
}

// Exchanges the records first, then places both figures and saves. An empty side simply leaves the
// other cell empty.
void RobotGridManager::ChangeRobotPosition(RobotGrid* team1, RobotGrid* team2) {
  if (!team1 || !team2) return;
  RobotTeam* a = team1->team();
  RobotTeam* b = team2->team();
  team1->mRobotTeam = b;
  team2->mRobotTeam = a;
  PutDown(b, team1);
  PutDown(a, team2);
  SaveGridRobotTeam();
}

// Sends the dragged team back to its starting cell and returns that spot for the overlay, or the
// origin when nothing is selected.
eng::Vec3 RobotGridManager::CurrentMoveIgnore() {
  RobotGrid* selected = mCurrentSelectedGrid.Get();
  if (!selected) return eng::Vec3(0);
  PutDown(selected->team(), selected);
  return selected->StandPosition();
}

bool RobotGridManager::CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position) {
  GridEvents* ev = GridEvents::Current();
  return ev && ev->CheckReleaseOnUI(team, screen_position);
}

}  // namespace gs
