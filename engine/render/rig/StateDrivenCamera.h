#pragma once
// Drives one real Camera from a set of virtual cameras (the VirtualCamera components on this
// object's children). The animator's current state picks the camera (mStates maps state names to
// virtual cameras); when no mapped camera is live, the live one with the highest priority wins
// (ties: child order). A change of camera blends from the old view to the new one with the
// matching blend; a change during a blend starts from the view as it is at that moment.
//
// Runs in LateUpdate and writes the camera's position, rotation and field of view. The animator
// advances after LateUpdate, so a trigger set this frame moves the camera from the next frame on.
//
//   rig->mStates = {{"scene_load", overview}, {"fighting", fight}};
//   animator->SetController(StateDrivenCamera::MakeTriggerController({"scene_load", "fighting"}));
//   animator->SetTrigger("fighting");
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/rig/CameraPose.h"

namespace eng {

class Animator;
class AnimatorController;
class Camera;
class VirtualCamera;

class StateDrivenCamera final : public Component {
 public:
  struct StateCamera {
    std::string state;
    Ref<VirtualCamera> camera;
  };
  // From and to are virtual camera object names, "*" for any; the first matching entry wins,
  // so list specific pairs before wildcards.
  struct CustomBlend {
    std::string from;
    std::string to;
    CameraBlend blend;
  };

  Ref<Camera> mCamera;      // none: the Camera on this object, else the main camera
  Ref<Animator> mAnimator;  // none: the Animator on this object, if any
  std::vector<StateCamera> mStates;
  CameraBlend mDefaultBlend;
  std::vector<CustomBlend> mCustomBlends;
  bool mIgnoreTimeScale = false;

  void LateUpdate() override;

  VirtualCamera* activeCamera() const;
  bool isBlending() const { return mBlending; }
  // 0..1 through the current blend (1 when not blending).
  float blendProgress() const;
  // The pose given to the camera last frame.
  const CameraPose& output() const { return mOutput; }
  bool hasOutput() const { return mHasOutput; }

  // The camera the rules pick right now (null when no virtual camera is live).
  VirtualCamera* PickCamera() const;
  CameraBlend BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

  // A controller with one looping state per name, each entered from any state by the trigger of
  // the same name; the first name is the default state.
  static std::shared_ptr<AnimatorController> MakeTriggerController(const std::vector<std::string>& states);

 private:
  Camera* ResolveCamera() const;
  Animator* ResolveAnimator() const;

  Ref<VirtualCamera> mActive;
  Ref<VirtualCamera> mFrom;  // live source of the running blend, or none (then mFromPose is frozen)
  CameraPose mFromPose;
  CameraBlend mBlend;
  float mBlendTime = 0;
  bool mBlending = false;
  CameraPose mOutput;
  bool mHasOutput = false;
};

}  // namespace eng
