/*
 * Keeps a list of live scene looks in order of creation and writes the chosen look into the main
 * camera and the global render settings. Awake registers a controller and applies its look at
 * once; later UpdateScene calls repeat that from the fields.
 */
#include "game/presentation/BattleSceneController.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/core/BattleTable.h"

namespace gs {
namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::vector<eng::Ref<BattleSceneController>>& Live() {
  static std::vector<eng::Ref<BattleSceneController>> live;
  return live;
}

void Prune() {
  std::erase_if(Live(), [](const eng::Ref<BattleSceneController>& r) { return !r.Get(); });
}

}  // namespace

BattleSceneController::BattleSceneController() = default;

BattleSceneController::~BattleSceneController() {
  std::erase_if(Live(),
                [this](const eng::Ref<BattleSceneController>& r) { return !r.Get() || r.Get() == this; });
}

// When the newest controller goes, the one before it becomes current, but its look returns only
// with the next UpdateScene call.
BattleSceneController* BattleSceneController::Current() {
  Prune();
  return Live().empty() ? nullptr : Live().back().Get();
}

void BattleSceneController::Awake() {
  Prune();
  Live().push_back(eng::Ref<BattleSceneController>(this));
  UpdateScene();
}

void BattleSceneController::OnDestroy() {
  // The destructor makes the same removal; whichever runs second finds nothing left to erase.
  std::erase_if(Live(),
                [this](const eng::Ref<BattleSceneController>& r) { return !r.Get() || r.Get() == this; });
}

void BattleSceneController::ApplyChapterLook(const StageLook& look) {
  mSceneColor = look.mSky;
  mAmbientColor = look.mAmbient;
  mLightColor = look.mLight;
  mLightDirection = look.mLightDirection;
  mFogStart = look.mFogStart;
  mFogEnd = look.mFogEnd;
}

void BattleSceneController::UpdateScene() {
  // Must come before the setters: it overwrites the colour, light and fog fields they read,
  // including values set by hand.
  if (mFollowChapter)
    ApplyChapterLook(ChapterLook(BattleTable::mInstance ? BattleTable::mInstance->mChapter : "01"));
  if (eng::Camera* cam = eng::Camera::main()) cam->SetBackgroundColor(mSceneColor);
  eng::RenderSettings::SetSkyColor(mSceneColor);
  eng::RenderSettings::SetFogColor(mSceneColor);
  eng::RenderSettings::SetAmbientColor(mAmbientColor);
  eng::RenderSettings::SetLightColor(mLightColor);
  eng::RenderSettings::SetLightDirection(mLightDirection);
  eng::RenderSettings::SetFogRange(mFogStart, mFogEnd);
}

}  // namespace gs
