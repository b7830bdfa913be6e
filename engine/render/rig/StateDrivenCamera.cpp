/*
 * Picks a virtual camera each LateUpdate, starts a blend when the pick differs from mActive, and
 * writes the resulting pose to the real camera. mOutput holds the last pose produced, which is
 * where the next blend begins. During a blend both the new camera and a live source keep being
 * advanced, so the mix runs between two moving views.
 */
#include "engine/render/rig/StateDrivenCamera.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/rig/VirtualCamera.h"

namespace eng {
namespace {

bool Live(const VirtualCamera* v) { return v && v->isActiveAndEnabled(); }

bool NameMatches(const std::string& pattern, const VirtualCamera* v) {
  // A null camera, such as a previous one that is gone, matches only "*".
  return pattern == "*" || (v && v->gameObject()->name() == pattern);
}

}  // namespace

Camera* StateDrivenCamera::ResolveCamera() const {
  if (Camera* c = mCamera.Get()) return c;
  if (Camera* c = GetComponent<Camera>()) return c;
  return Camera::main();
}

Animator* StateDrivenCamera::ResolveAnimator() const {
  if (Animator* a = mAnimator.Get()) return a;
  return GetComponent<Animator>();
}

VirtualCamera* StateDrivenCamera::activeCamera() const { return mActive.Get(); }

float StateDrivenCamera::blendProgress() const {
  // Linear time, before easing: 0.5 s into a 2 s blend gives 0.25.
  if (!mBlending || mBlend.duration <= 0) return 1;
  return std::clamp(mBlendTime / mBlend.duration, 0.0f, 1.0f);
}

VirtualCamera* StateDrivenCamera::PickCamera() const {
  if (Animator* animator = ResolveAnimator()) {
    const std::string& state = animator->currentStateName();
    // An entry whose camera is not live is passed over, so a later entry for the same state can
    // stand in for it.
    for (const StateCamera& s : mStates)
      if (s.state == state && Live(s.camera.Get())) return s.camera.Get();
  }
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : gameObject()->GetComponentsInChildren<VirtualCamera>())
    if (Live(v) && (!best || v->mPriority > best->mPriority)) best = v;
  return best;
}

CameraBlend StateDrivenCamera::BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const {
  for (const CustomBlend& b : mCustomBlends)
    if (NameMatches(b.from, from) && NameMatches(b.to, to)) return b.blend;
  return mDefaultBlend;
}

void StateDrivenCamera::LateUpdate() {
  const float dt = mIgnoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  Camera* camera = ResolveCamera();
  const float aspect = camera ? camera->aspect() : Screen::aspect();
  const float near_plane = camera ? camera->nearClipPlane() : 0.3f;

  VirtualCamera* next = PickCamera();
  // With nothing live, the real camera is left where it was and a running blend pauses, as
  // mBlendTime does not advance.
  if (!next) return;
  VirtualCamera* previous = mActive.Get();
  if (next != previous) {
    const CameraBlend blend = BlendBetween(previous, next);
    // The first pick has no earlier view to blend from, so it cuts whatever the duration.
    if (mHasOutput && blend.duration > 0) {
      // Mid-blend the old view is a mix of two cameras: freeze it rather than jump.
      const bool live_source = !mBlending && Live(previous);
      mFrom = live_source ? Ref<VirtualCamera>(previous) : Ref<VirtualCamera>();
      // Set for a live source too: if that source goes inactive later, its last pose stays here
      // and the blend carries on from it.
      mFromPose = mOutput;
      mBlend = blend;
      mBlendTime = 0;
      mBlending = true;
    } else {
      mBlending = false;
    }
    mActive = next;
  }

  const CameraPose target = next->UpdatePose(dt, aspect, near_plane);
  if (mBlending) {
    // The frame that starts a blend already counts: with dt 0.1 and duration 0.5 it shows t = 0.2.
    // mBlending is set only for a duration above 0, so the division below has a positive divisor.
    mBlendTime += std::max(dt, 0.0f);
    if (VirtualCamera* from = mFrom.Get(); Live(from)) mFromPose = from->UpdatePose(dt, aspect, near_plane);
    const float t = mBlendTime / mBlend.duration;
    // Tested before easing, so the blend ends exactly on the target pose.
    if (t >= 1) {
      mBlending = false;
      mFrom.Reset();
      mOutput = target;
    } else {
      mOutput = LerpPose(mFromPose, target, EvaluateEase(mBlend.ease, t));
    }
  } else {
    mOutput = target;
  }
  mHasOutput = true;

  if (camera) {
    camera->transform()->SetPosition(mOutput.position);
    camera->transform()->SetRotation(mOutput.rotation);
    camera->SetFieldOfView(mOutput.fieldOfView);
  }
}

std::shared_ptr<AnimatorController> StateDrivenCamera::MakeTriggerController(
    const std::vector<std::string>& states) {
  auto controller = std::make_shared<AnimatorController>();
  for (const std::string& name : states) {
    AnimatorState s;
    s.name = name;
    s.clip.length = 1;
    s.clip.loop = true;
    controller->states.push_back(std::move(s));
    controller->parameters.push_back({name, ParameterType::Trigger, 0});
    AnimatorTransition t;
    t.to = name;
    t.trigger = name;
    controller->transitions.push_back(std::move(t));
  }
  if (!states.empty()) controller->defaultState = states.front();
  controller->Finalize();
  return controller;
}

}  // namespace eng
