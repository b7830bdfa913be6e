#pragma once
// Calls from the game loop into the battle stage's presentation, which registers them when its
// components wake (scene look, camera). An empty hook is skipped, so the main screen and its
// panels also run on their own (panel tests, tools).
#include <functional>

namespace gs {

struct LoopHooks {
  static inline std::function<void()> mUpdateScene;      // BattleSceneController.UpdateScene
  static inline std::function<void()> mCameraSceneLoad;  // CameraManager.SceneLoad

  static void Call(const std::function<void()>& fn) {
    if (fn) fn();
  }
};

}  // namespace gs
