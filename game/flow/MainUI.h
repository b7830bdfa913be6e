#pragma once
// The conductor of the game loop. Its start step brings up the battle stage behind the main
// screen; the loop itself (battle finish, next battle, checks) builds on this.
#include "engine/anim/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace gs {

class MainUI : public eng::Component {
 public:
  enum class FrameRateType { game = 0, ui = 1, ads = 2, main_ui = 3 };

  static MainUI* mInstance;
  MainUI();
  ~MainUI() override;
  bool WantsUpdates() const override { return false; }

  eng::Ref<eng::GameObject> mMainUICamera;

  void Start() override;
  void SetTargetFrameRate(FrameRateType frame_type);
  // True once the battle stage is loaded and the first battle is ready.
  bool mStartUpFinished = false;

 private:
  eng::Routine LoadMainUIFinish();
};

}  // namespace gs
