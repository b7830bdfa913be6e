#pragma once
// Drives every tween and sequence of one Engine in the "tweens" phase of the frame (after
// routines, before LateUpdate). Install it once per Engine before creating tweens:
//   TweenSystem::Install(engine);
// The walk is guarded: callbacks may create, kill or complete tweens (KillAll included) while
// it runs; tweens created during the walk start in the next frame, killed ones stop at once.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

namespace detail {
struct TweenCore;
}

class TweenSystem final : public Subsystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  // Adds the system to `engine` unless it has one; returns it either way.
  static TweenSystem* Install(Engine& engine);
  // The installed system of the running engine, or null.
  static TweenSystem* Instance() { return mInstance; }

  void AfterRoutines(float dt, float unscaled_dt) override;

  // Used by the Tweens factories.
  void Add(std::shared_ptr<detail::TweenCore> core);
  int KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete);
  int ActiveCount() const;
  bool AnyActive(const std::function<bool(const detail::TweenCore&)>& match) const;

 private:
  void Sweep();
  static TweenSystem* mInstance;
  std::vector<std::shared_ptr<detail::TweenCore>> mTweens;
  bool mWalking = false;
};

}  // namespace eng
