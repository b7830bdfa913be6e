#include "content/prefabs/presentation/BattlePresentation.h"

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

// The field: the player's board from z -3 back to about -13, the enemy from z 8 to 20.
constexpr eng::Vec3 kEnemySide{0, 0, 12};
constexpr eng::Vec3 kFieldCentre{0, 0, 4};

eng::GameObject* Point(const char* name, eng::Transform* parent, eng::Vec3 at) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform()->SetPosition(at);
  return go;
}

eng::VirtualCamera* Virtual(const char* name, eng::Transform* parent, eng::Vec3 at, eng::Vec3 euler, float fov) {
  eng::GameObject* go = Point(name, parent, at);
  go->transform()->SetEulerAngles(euler);
  auto* v = go->AddComponent<eng::VirtualCamera>();
  v->mFieldOfView = fov;
  return v;
}

}  // namespace

PresentationObjects BuildBattlePresentation(eng::GameObject* main_camera) {
  PresentationObjects out;
  eng::GameObject* rig_go = eng::GameObject::Create("CameraRig");
  eng::Transform* rig_root = rig_go->transform();

  // Framing targets.
  auto* ready_group = Point("ReadyTargetGroup", rig_root, {0, 0, 0})->AddComponent<eng::TargetGroup>();
  eng::Transform* enemy_point = Point("ReadyEnemyTarget", rig_root, kEnemySide)->transform();
  eng::Transform* fight_centre = Point("FightingCenter", rig_root, kFieldCentre)->transform();
  auto* fight_group = Point("FightingTargetGroup", rig_root, {0, 0, 0})->AddComponent<eng::TargetGroup>();
  fight_group->AddMember(fight_centre, 1, 8);

  // The overview while a battle is rebuilt behind the fade.
  eng::VirtualCamera* load = Virtual("CM_SceneLoad", rig_root, {0, 26, -22}, {0, 0, 0}, 50);
  load->transform()->LookAt(kFieldCentre);
  // The board facing the enemy: the tightest view of every cell and the enemy side.
  eng::VirtualCamera* ready = Virtual("CM_ReadyToFight", rig_root, {0, 18, -16}, {50, 0, 0}, 50);
  ready->mGroup = ready_group;
  ready->mFraming.mode = eng::FramingMode::FitBounds;
  ready->mFraming.padding = 0.02f;
  ready->mFraming.minDistance = 10;
  ready->mDamping = 0.35f;
  // The fight, seen a little steeper, easing after the teams.
  eng::VirtualCamera* fight = Virtual("CM_Fighting", rig_root, {0, 20, -12}, {55, 0, 0}, 50);
  fight->mGroup = fight_group;
  fight->mFraming.padding = 0;
  fight->mFraming.minDistance = 8;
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
  embers->mCenter = kFieldCentre;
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
