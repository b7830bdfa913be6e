#pragma once
// Steps every live Animator in the "animator events" phase of the frame (after LateUpdate), in
// creation order. Animators made during the walk start next frame; animators freed during it
// (a synchronous scene load from an event) are skipped. Install once per Engine:
//   AnimatorSystem::Install(engine);
// Without it animators stay in their first state and fire nothing.
#include "engine/core/Engine.h"

namespace eng {

class Animator;

class AnimatorSystem final : public Subsystem {
 public:
  static AnimatorSystem* Install(Engine& engine);
  void AfterLateUpdate(float dt, float unscaled_dt) override;

  // Every Animator in existence registers itself.
  static void Register(Animator* animator);
  static void Unregister(Animator* animator);
};

}  // namespace eng
