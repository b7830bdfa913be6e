#pragma once
// Runs an AnimatorController on an object. Code sets triggers and parameters; the animator moves
// between states and, as playback passes an event's time, calls the operations registered
// under the event's name:
//
//   mAnimator->RegisterEvent("StartRoll", [this] { StartRoll(); }, this);
//   mAnimator->SetTrigger("Show");
//
// Animators advance in the "animator events" phase of the frame (after LateUpdate), driven by
// the AnimatorSystem, which the game installs once per Engine. Each update: transitions are
// checked (any-state ones first, then the current state's, in order; the first that holds is
// taken and consumes its trigger), the clip advances and fires the events it passed — each
// once per pass, in time order, also when one long step passes several or wraps a loop — and
// transitions are checked again, so an exit-time transition follows its clip's end in the same
// frame. A trigger no transition takes is dropped at the end of that update; one set while the
// animator is disabled waits for its next update. A state change made by an event handler
// (Play, or a transition) ends the old state's events for that step: they never fire late.
//
// Disabling the component freezes it where it is (pose and time kept). Deactivating its object
// restarts it in the default state when it comes back, unless keepStateOnDisable; bool and int
// parameters are kept either way.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace eng {

class Animator final : public Component {
 public:
  enum class UpdateMode { Scaled, Unscaled };

  Animator();
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;
  bool WantsUpdates() const override { return false; }

  // Starts the default state. An unfinalized controller is finalized on a copy; bad data is
  // logged and leaves the animator without a controller.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return mController.get(); }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  // Jumps to a state at once (normalized_time 0..1 of its clip); false for an unknown state.
  bool Play(const std::string& state, float normalized_time = 0);
  // "" without a controller.
  const std::string& currentStateName() const;
  bool IsInState(const std::string& state) const { return currentStateName() == state; }
  // Plays completed so far plus the fraction of the current one (non-looping clips stop at 1).
  float normalizedTime() const;
  // Seconds into the current play of the clip.
  float stateTime() const { return static_cast<float>(mTime); }

  float speed() const { return mSpeed; }
  void SetSpeed(float speed);  // >= 0
  UpdateMode updateMode() const { return mUpdateMode; }
  void SetUpdateMode(UpdateMode mode) { mUpdateMode = mode; }
  bool keepStateOnDisable = false;

  // Several handlers may share a name; they run in registration order. With an owner the
  // handler is skipped (and forgotten) once the owner is destroyed.
  void RegisterEvent(const std::string& name, std::function<void()> handler, const Object* owner = nullptr);
  void UnregisterEvents(const Object* owner);

  // The curves at the current time: scale, alpha, offset, rotation. It keeps its last value
  // while the animator is disabled. Renderers draw it on top of the transform unless
  // writesTransform(), where only alpha is left for them.
  const AnimatorPose& SampledPose() const { return mPose; }
  // Writes the animated channels of each clip onto this object's transform, relative to the
  // rest pose the transform has now (for world objects such as a swinging arrow).
  void SetWritesTransform(bool on);
  bool writesTransform() const { return mWritesTransform; }

  // Advances by dt seconds of the chosen clock; called by the AnimatorSystem.
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Trigger {
    std::string name;
    bool seen = false;  // a transition check has looked at it
  };
  struct Handler {
    std::function<void()> fn;
    Ref<Object> owner;
    bool hasOwner = false;
  };
  void EnterState(int index, float normalized_time);
  bool EvaluateTransitions();
  bool ConditionHolds(const AnimatorCondition& c) const;
  bool Advance(double dt);  // false when the step must stop
  bool FireUpTo(double t, uint64_t generation);
  bool Fire(const std::string& name);  // false when the animator was destroyed
  void Sample();
  int Parameter(const std::string& name) const;

  std::shared_ptr<const AnimatorController> mController;
  int mState = -1;
  double mTime = 0;
  long long mLoops = 0;
  size_t mNextEvent = 0;
  uint64_t mGeneration = 0;  // bumped on every state change
  float mSpeed = 1;
  UpdateMode mUpdateMode = UpdateMode::Scaled;
  std::vector<Trigger> mTriggers;
  std::unordered_map<std::string, int> mParameters;
  std::unordered_map<std::string, std::vector<Handler>> mHandlers;
  AnimatorPose mPose;
  bool mWritesTransform = false;
  Vec3 mRestPosition{0};
  Quat mRestRotation{1, 0, 0, 0};
  Vec3 mRestScale{1};
  bool mRestartOnEnable = false;
};

}  // namespace eng
