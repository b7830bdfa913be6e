#pragma once
// The presentation objects of the battle stage: the camera rig with its three framings, the
// weather and the stage look. Called from the battle stage's scene builder with its main camera.
namespace eng {
class GameObject;
class StateDrivenCamera;
}  // namespace eng

namespace gs {
class BattleSceneController;
class CameraEffect;
class CameraManager;
}  // namespace gs

namespace gs::content {

struct PresentationObjects {
  CameraManager* mCameraManager = nullptr;
  eng::StateDrivenCamera* mRig = nullptr;
  CameraEffect* mCameraEffect = nullptr;
  BattleSceneController* mSceneLook = nullptr;
};

// Builds into the scene being built; the rig drives `main_camera`'s Camera.
PresentationObjects BuildBattlePresentation(eng::GameObject* main_camera);

}  // namespace gs::content
