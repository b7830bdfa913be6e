#include "content/prefabs/presentation/BattlePresentation.h"

#include <cmath>

#include "content/prefabs/enemies/EnemyLayouts.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/rig/StateDrivenCamera.h"
#include "engine/render/rig/TargetGroup.h"
#include "engine/render/rig/VirtualCamera.h"
#include "game/presentation/BattleSceneController.h"
#include "game/presentation/CameraEffect.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/EmberField.h"

namespace gs::content {
namespace {

// The field in layout terms (x across, z toward the enemy): the player's side below z 0, the
// enemy from z 8 to 20. The enemy layouts put it on the ground; the cameras look the same way.
eng::Vec3 FieldPoint(float across, float ahead) { return LayoutToField(across, ahead); }

// Heading of a camera on the player's side looking at the enemy, degrees about +Y.
float TowardEnemyYaw() {
  const eng::Vec3 d = FieldPoint(0, 1) - FieldPoint(0, 0);
  return std::atan2(d.x, d.z) * eng::kRad2Deg;
}

eng::GameObject* Point(const char* name, eng::Transform* parent, eng::Vec3 at) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform()->SetPosition(at);
  return go;
}

eng::VirtualCamera* Virtual(const char* name, eng::Transform* parent, eng::Vec3 at, eng::Vec3 euler,
                            float fov) {
  eng::GameObject* go = Point(name, parent, at);
  go->transform()->SetEulerAngles(euler);
  auto* v = go->AddComponent<eng::VirtualCamera>();
  v->mFieldOfView = fov;
  return v;
}

}  // namespace

PresentationObjects BuildBattlePresentation(eng::GameObject* main_camera) {
  PresentationObjects out;
  const eng::Vec3 enemy_side = FieldPoint(0, 12), field_centre = FieldPoint(0, 4);
  const float yaw = TowardEnemyYaw();
  eng::GameObject* rig_go = eng::GameObject::Create("CameraRig");
  eng::Transform* rig_root = rig_go->transform();

  // Framing targets.
  auto* ready_group = Point("ReadyTargetGroup", rig_root, {0, 0, 0})->AddComponent<eng::TargetGroup>();
  eng::Transform* enemy_point = Point("ReadyEnemyTarget", rig_root, enemy_side)->transform();
  eng::Transform* fight_centre = Point("FightingCenter", rig_root, field_centre)->transform();
  auto* fight_group = Point("FightingTargetGroup", rig_root, {0, 0, 0})->AddComponent<eng::TargetGroup>();
  fight_group->AddMember(fight_centre, 1, 8);

  // The board facing the enemy: the tightest view of every cell and the enemy side, between the
  // main screen's header (coins, level, stage map) and its button row.
  eng::FramingSettings board;
  board.mode = eng::FramingMode::FitBounds;
  board.padding = 0.02f;
  board.minDistance = 10;
  board.windowMin = {-0.98f, -0.6f};
  board.windowMax = {0.98f, 0.55f};
  // While a battle is rebuilt behind the fade: the same view of the board, undamped, so the fade
  // opens on the player's teams rather than on the enemy alone (the overview stands in until the
  // board has cells).
  eng::VirtualCamera* load =
      Virtual("CM_SceneLoad", rig_root, FieldPoint(0, -16) + eng::Vec3(0, 18, 0), {50, yaw, 0}, 50);
  load->mGroup = ready_group;
  load->mFraming = board;
  eng::VirtualCamera* ready =
      Virtual("CM_ReadyToFight", rig_root, FieldPoint(0, -16) + eng::Vec3(0, 18, 0), {50, yaw, 0}, 50);
  ready->mGroup = ready_group;
  ready->mFraming = board;
  ready->mDamping = 0.35f;
  // The fight, seen a little steeper, easing after the teams.
  eng::VirtualCamera* fight =
      Virtual("CM_Fighting", rig_root, FieldPoint(0, -12) + eng::Vec3(0, 20, 0), {55, yaw, 0}, 50);
  fight->mGroup = fight_group;
  fight->mFraming.padding = 0;
  fight->mFraming.minDistance = 8;
  // Close enough that a soldier stands a finger tall on a phone (40 px and more at 540 x 960); teams
  // still far apart across the field may leave the view at the sides.
  fight->mFraming.maxDistance = 15;
  fight->mDamping = 0.6f;

  auto* animator = rig_go->AddComponent<eng::Animator>(
      eng::StateDrivenCamera::MakeTriggerController({"scene_load", "ready_to_fight", "fighting"}));
  auto* rig = rig_go->AddComponent<eng::StateDrivenCamera>();
  rig->mCamera = main_camera ? main_camera->GetComponent<eng::Camera>() : nullptr;
  rig->mAnimator = animator;
  rig->mStates = {{"scene_load", load}, {"ready_to_fight", ready}, {"fighting", fight}};
  rig->mDefaultBlend = {eng::Ease::InOutQuad, 1.0f};
  rig->mCustomBlends = {
      {"*", "CM_SceneLoad", {eng::Ease::Linear, 0}},  // behind the black fade: a cut
      {"CM_SceneLoad", "CM_ReadyToFight", {eng::Ease::InOutQuad, 1.2f}},
      {"CM_ReadyToFight", "CM_Fighting", {eng::Ease::InOutSine, 1.5f}},
  };

  auto* manager = rig_go->AddComponent<CameraManager>();
  manager->mAnimator = animator;
  manager->mSceneLoad = load;
  manager->mReadyFightingTargetGroup = ready_group;
  manager->mReadyFightingEnemyTarget = enemy_point;
  manager->mFightingTargtGroup = fight_group;
  manager->mFightingCenter = fight_centre;

  // Weather: the embers rise over the whole field.
  eng::GameObject* weather = eng::GameObject::Create("CameraEffect");
  auto* effect = weather->AddComponent<CameraEffect>();
  auto* embers = eng::GameObject::Create("Volcano", weather->transform())->AddComponent<EmberField>();
  embers->mCenter = field_centre;
  embers->mSize = glm::abs(FieldPoint(26, 34)) + eng::Vec3(0, 9, 0);
  effect->mVolcano = embers;

  // The chapter's look, for stages that bring no look of their own.
  auto* look = eng::GameObject::Create("StageLook")->AddComponent<BattleSceneController>();
  look->mFollowChapter = true;

  out.mCameraManager = manager;
  out.mRig = rig;
  out.mCameraEffect = effect;
  out.mSceneLook = look;
  return out;
}

}  // namespace gs::content
