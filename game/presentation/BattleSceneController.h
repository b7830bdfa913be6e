#pragma once
// The look of the battle stage: background and fog colour, ambient and sun light, fog distance.
// A stage object that carries one applies its look as it is created; the battle scene carries one
// that follows the battle's chapter (mFollowChapter) for stages that bring none. The newest live
// controller is the current one: the loop's "update scene" call goes to it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/presentation/StageLook.h"

namespace gs {

class BattleSceneController : public eng::Component {
 public:
  BattleSceneController();
  ~BattleSceneController() override;
  bool WantsUpdates() const override { return false; }

  eng::Color mSceneColor{1, 1, 1, 1};  // camera background and fog colour
  // Take the look of BattleTable.mChapter (chapter "01" without a table) at every UpdateScene.
  bool mFollowChapter = false;
  eng::Color mAmbientColor = ChapterLook("01").mAmbient;
  eng::Color mLightColor = ChapterLook("01").mLight;
  eng::Vec3 mLightDirection = ChapterLook("01").mLightDirection;
  float mFogStart = ChapterLook("01").mFogStart;
  float mFogEnd = ChapterLook("01").mFogEnd;

  // Copies a chapter's look into the fields above (mSceneColor = its sky).
  void ApplyChapterLook(const StageLook& look);
  // Sets the main camera's background and the render settings from the fields.
  void UpdateScene();

  static BattleSceneController* Current();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace gs
