#pragma once
// The battle camera. Three framings, switched by the rig's animator: the stage while a battle is
// rebuilt ("scene_load"), the player's grid facing the enemy before the fight ("ready_to_fight")
// and the fight itself ("fighting"), which follows the centre of all live teams and zooms out as
// they spread. The framing work is the engine's camera rig; this component feeds it targets.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class TargetGroup;
class Transform;
class VirtualCamera;
}  // namespace eng

namespace gs {

// One team as the fight framing sees it.
struct FightingTeam {
  eng::Vec3 mTeamMemberCenter{0};
  bool mIsAllDead = false;
  bool mIsEnemy = false;
};

class CameraManager : public eng::Component {
 public:
  static CameraManager* mInstance;
  CameraManager();
  ~CameraManager() override;
  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::Animator> mAnimator;  // triggers "scene_load", "ready_to_fight", "fighting"
  eng::Ref<eng::VirtualCamera> mSceneLoad;
  eng::Ref<eng::TargetGroup> mReadyFightingTargetGroup;
  eng::Ref<eng::Transform> mReadyFightingEnemyTarget;  // stands for the enemy side
  eng::Ref<eng::TargetGroup> mFightingTargtGroup;      // first target: mFightingCenter
  eng::Ref<eng::Transform> mFightingCenter;
  float mFightingTargetRadiusOffset = 1;  // metres added to the fight radius

  // A battle is being rebuilt behind the fade: offset 2, overview framing, the new stage's look.
  void SceneLoad();
  // The new battle stands: grid-and-enemy framing.
  void ReadyToFight();
  // Frames every unlocked grid cell (the grid manager's, in its order) and the enemy side, then
  // the board's corner cells, so the whole board stays in view while cells are still locked.
  void UpdateCameraReadyTarget();
  void UpdateCameraReadyTarget(const std::vector<eng::Transform*>& unlocked_cells,
                               const std::vector<eng::Transform*>& board_corners = {});
  static constexpr float kBoardCornerRadius = 1;  // metres: a cell and its team
  // START was tapped and the board's cells hide: the board camera stays where it is until the
  // fight camera takes over, rather than closing in on the enemy side alone.
  void HoldReadyView();
  // The fight begins.
  void BattleStart();
  // Follows the fight: the teams in battle, the player's first (the team manager's lists).
  void UpdateCameraFightingTarget();
  void UpdateCameraFightingTarget(const std::vector<FightingTeam>& teams);

  // Radius of each ready target with u unlocked cells: 4.0 with the nine first cells, smaller as
  // the board grows.
  static float ReadyTargetRadius(int unlocked_cells) {
    return 4.675f - 0.075f * static_cast<float>(unlocked_cells);
  }

 private:
  void SetTrigger(const char* name);
};

}  // namespace gs
