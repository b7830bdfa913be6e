/*
 * Plays a state machine of animation clips: time runs through the current state's clip, fires its
 * events, and yields a pose that can also be written to the transform. Each step checks
 * transitions, advances the clock with events on the way, checks transitions once more, and then
 * samples the pose. Event handlers are outside code that may switch state, swap the controller, or
 * disable or destroy the animator in the middle of a step. A generation counter, raised on every
 * state entry, and weak self references let the running step notice this and stop. Parameters
 * persist across states, while triggers are short-lived.
 */
#include "engine/anim/Animator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// Frame steps are floats summed in doubles: times this close count as reached.
constexpr double kEpsilon = 1e-5;
// A step spanning more loops than this skips the middle ones (their events are not replayed).
constexpr double kMaxLoopsPerStep = 64;
}  // namespace

Animator::Animator() { AnimatorSystem::Register(this); }

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
  SetController(std::move(controller));
}

Animator::~Animator() { AnimatorSystem::Unregister(this); }

// Finalizing needs a writable object, so an unfinalized controller is copied and the caller's
// stays untouched. A controller that fails to finalize counts as null, which leaves no state and a
// default pose.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (controller && !controller->finalized()) {
    auto copy = std::make_shared<AnimatorController>(*controller);
    try {
      copy->Finalize();
      controller = std::move(copy);
    } catch (const AnimatorDataError& e) {
      spdlog::error("animator controller rejected: {}", e.what());
      controller = nullptr;
    }
  }
  mController = std::move(controller);
  mTriggers.clear();
  if (!mController) {
    mState = -1;
    // Raised here too, so that an event loop whose handler removed the controller knows its state
    // is gone.
    ++mGeneration;
    mPose = {};
    return;
  }
  // Only missing parameters get their default. Values set before the controller arrived, or kept
  // from the previous one, survive the swap; triggers do not.
  for (const AnimatorParameter& p : mController->parameters)
    if (p.type != ParameterType::Trigger && !mParameters.count(p.name)) mParameters[p.name] = p.defaultValue;
  EnterState(mController->defaultStateIndex(), 0);
}

// ---- parameters ----

void Animator::SetTrigger(const std::string& name) {
  // A trigger is pending at most once, however often it is set before use.
  for (auto& t : mTriggers)
    if (t.name == name) {
      t.seen = false;  // set again: it gets a fresh update to be taken in
      return;
    }
  mTriggers.push_back({name, false});
}

void Animator::ResetTrigger(const std::string& name) {
  std::erase_if(mTriggers, [&](const Trigger& t) { return t.name == name; });
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::any_of(mTriggers.begin(), mTriggers.end(), [&](const Trigger& t) { return t.name == name; });
}

// Bools and integers share one map, so a bool reads true for any non-zero integer stored under the
// same name.
void Animator::SetBool(const std::string& name, bool value) { mParameters[name] = value ? 1 : 0; }
bool Animator::GetBool(const std::string& name) const { return Parameter(name) != 0; }
void Animator::SetInteger(const std::string& name, int value) { mParameters[name] = value; }
int Animator::GetInteger(const std::string& name) const { return Parameter(name); }

// An unknown name reads as 0, so an If condition on it fails and an IfNot condition holds.
int Animator::Parameter(const std::string& name) const {
  auto it = mParameters.find(name);
  return it == mParameters.end() ? 0 : it->second;
}

// Zero, negative and non-finite speeds all become 0. The clock then stands still, but Step goes on
// checking transitions.
void Animator::SetSpeed(float speed) { mSpeed = std::isfinite(speed) && speed > 0 ? speed : 0.0f; }

// ---- states ----

bool Animator::Play(const std::string& state, float normalized_time) {
  if (!mController) return false;
  const int index = mController->StateIndex(state);
  if (index < 0) {
    spdlog::warn("animator on '{}': no state '{}'", gameObject() ? gameObject()->name() : "", state);
    return false;
  }
  EnterState(index, normalized_time);
  return true;
}

// Returns a reference, so the empty name is a static that outlives the call.
const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  return mController && mState >= 0 ? mController->states[mState].name : kNone;
}

// A looping clip counts its finished loops: 2 loops plus 0.5 s of a 1 s clip give 2.5. A clip that
// does not loop stops at 1.
float Animator::normalizedTime() const {
  if (!mController || mState < 0) return 0;
  const AnimationClip& clip = mController->states[mState].clip;
  if (!clip.loop) return static_cast<float>(std::min(1.0, mTime / clip.length));
  return static_cast<float>((static_cast<double>(mLoops) * clip.length + mTime) / clip.length);
}

// The start is given as a fraction of the clip: 0.5 of a 2 s clip starts at 1.0 s and skips an
// event at 0.4 s. Entering the current state again restarts it. The pose is sampled at once, so it
// is valid before the next step.
void Animator::EnterState(int index, float normalized_time) {
  mState = index;
  const AnimationClip& clip = mController->states[index].clip;
  const float nt = std::isfinite(normalized_time) ? std::clamp(normalized_time, 0.0f, 1.0f) : 0.0f;
  mTime = static_cast<double>(nt) * clip.length;
  mLoops = 0;
  // Events at the start time itself fire with the next step.
  mNextEvent = 0;
  while (mNextEvent < clip.events.size() && clip.events[mNextEvent].time + kEpsilon < mTime) ++mNextEvent;
  ++mGeneration;
  Sample();
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
  const int v = Parameter(c.parameter);
  switch (c.mode) {
    case ConditionMode::If:
      return v != 0;
    case ConditionMode::IfNot:
      return v == 0;
    case ConditionMode::Equals:
      return v == c.value;
    case ConditionMode::NotEqual:
      return v != c.value;
    case ConditionMode::Greater:
      return v > c.value;
    case ConditionMode::Less:
      return v < c.value;
  }
  return false;
}

// Takes at most one transition per call. Those from any state (fromIndex -1) are tried in the
// first pass and those of the current state in the second; within a pass the list order decides.
bool Animator::EvaluateTransitions() {
  for (auto& t : mTriggers) t.seen = true;
  const double nt = normalizedTime();
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : mController->transitions) {
      if (pass == 0 ? t.fromIndex != -1 : t.fromIndex != mState) continue;
      // Without this check, an any-state transition whose conditions stay true would re-enter its
      // own state on every step and keep restarting the clip.
      if (pass == 0 && t.toIndex == mState && !t.canTransitionToSelf) continue;
      if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
      // Loops count towards the exit time, so on a looping clip a value of 0.9 stays met from the
      // first loop's 0.9 onwards.
      if (t.exitTime && nt + kEpsilon < *t.exitTime) continue;
      if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                       [&](const AnimatorCondition& c) { return ConditionHolds(c); }))
        continue;
      // Only the trigger that was used is consumed. Others stay pending for the second check in
      // the same step.
      if (!t.trigger.empty()) ResetTrigger(t.trigger);
      EnterState(t.toIndex, 0);
      return true;
    }
  }
  return false;
}

// ---- stepping ----

void Animator::Step(float dt) {
  if (!mController || mState < 0) return;
  // A weak reference to this object. After any call that runs handlers it must be tested before a
  // member is touched.
  const Ref<Animator> self(this);
  EvaluateTransitions();
  // Read after the transition check, so the state just entered moves at its own speed.
  const float rate = mSpeed * mController->states[mState].speed;
  const double d = std::isfinite(dt) && dt > 0 ? static_cast<double>(dt) * rate : 0.0;
  bool running = Advance(d);
  if (!self.Get()) return;  // destroyed by an event handler
  // The second check lets a clip that has just ended switch state in this step instead of one step
  // later. Time left over is not carried into the new state.
  if (running && mController && isActiveAndEnabled() && EvaluateTransitions()) {
    Advance(0);  // the new state's events at 0
    if (!self.Get()) return;
  }
  // Unused triggers that a transition check has seen are dropped; later ones wait.
  std::erase_if(mTriggers, [](const Trigger& t) { return t.seen; });
  Sample();
}

// Returns false when a handler interrupted the run; the time then belongs to whatever the handler
// started and must not be overwritten.
bool Animator::Advance(double d) {
  if (!mController || mState < 0) return false;
  const uint64_t generation = mGeneration;
  const double length = mController->states[mState].clip.length;
  const bool loop = mController->states[mState].clip.loop;
  double t = mTime + d;
  if (!loop) {
    // The end is held: later steps land on it again, and its events do not repeat because
    // mNextEvent has passed them.
    if (t + kEpsilon >= length) t = length;
    mTime = t;
    return FireUpTo(t, generation);
  }
  // With a 1 s clip at 0.2 and a step of 100.5, 99 loops are only counted and t becomes 1.7, which
  // leaves one real wrap and ends at 0.7.
  if (d > length * kMaxLoopsPerStep) {
    const double skip = std::floor(d / length) - 1;
    mLoops += static_cast<long long>(skip);
    t -= skip * length;
  }
  // A 1 s clip at 0.8 stepped by 0.5 fires events up to 1.0, wraps, then fires from 0 to 0.3.
  // Handlers at the end see the full length as the current time. The guard bounds the loop.
  for (int guard = 0; t + kEpsilon >= length && guard < 2 * kMaxLoopsPerStep + 4; ++guard) {
    mTime = length;
    if (!FireUpTo(length, generation)) return false;
    t = std::max(0.0, t - length);
    ++mLoops;
    mNextEvent = 0;
  }
  mTime = std::min(t, length);
  return FireUpTo(mTime, generation);
}

// Fires events in list order up to t, so a clip's events must be sorted by time. The list is
// fetched anew each round, since a handler may have replaced it.
bool Animator::FireUpTo(double t, uint64_t generation) {
  while (true) {
    const std::vector<AnimationEvent>& events = mController->states[mState].clip.events;
    if (mNextEvent >= events.size() || events[mNextEvent].time > t + kEpsilon) return true;
    const std::string name = events[mNextEvent].function;  // the handler may swap the controller
    // Moved on before the call, so the event cannot fire twice and a handler that enters a state
    // keeps the index set there.
    ++mNextEvent;
    // This test comes first because the next one reads members, which a destroyed animator no
    // longer has.
    if (!Fire(name)) return false;  // destroyed
    if (mGeneration != generation || !mController || !isActiveAndEnabled()) return false;
  }
}

bool Animator::Fire(const std::string& name) {
  auto it = mHandlers.find(name);
  if (it == mHandlers.end()) return true;
  const Ref<Animator> self(this);
  // Because a copy is run, a handler added now waits for the next firing, and one removed now may
  // still run this time.
  const std::vector<Handler> handlers = it->second;  // handlers may (un)register while running
  bool pruned = false;
  for (const Handler& h : handlers) {
    if (h.hasOwner && !h.owner.Get()) {
      pruned = true;
      continue;
    }
    // An exception is logged and goes no further, so one failing handler does not stop the others
    // or the step.
    try {
      h.fn();
    } catch (const std::exception& e) {
      spdlog::error("animation event '{}' failed: {}", name, e.what());
    } catch (...) {
      spdlog::error("animation event '{}' failed", name);
    }
    if (!self.Get()) return false;
  }
  if (pruned) UnregisterEvents(nullptr);
  return true;
}

// Handlers under one name run in the order they were added. One without an owner is not removed by
// UnregisterEvents; one with an owner is skipped once that owner is gone.
void Animator::RegisterEvent(const std::string& name, std::function<void()> handler, const Object* owner) {
  if (!handler) return;
  Handler h;
  h.fn = std::move(handler);
  h.owner = Ref<Object>(const_cast<Object*>(owner));
  h.hasOwner = owner != nullptr;
  mHandlers[name].push_back(std::move(h));
}

void Animator::UnregisterEvents(const Object* owner) {
  // With null: only handlers whose owner is gone.
  const ObjectId id = owner ? owner->GetInstanceID() : ObjectId{};
  for (auto& [name, list] : mHandlers)
    std::erase_if(
        list, [&](const Handler& h) { return h.hasOwner && (owner ? h.owner.id() == id : !h.owner.Get()); });
}

// ---- pose ----

void Animator::Sample() {
  if (!mController || mState < 0) {
    mPose = {};
    return;
  }
  const AnimationClip& clip = mController->states[mState].clip;
  const float t = static_cast<float>(mTime);
  mPose.scale = clip.scale.Sample(t, Vec3(1));
  mPose.alpha = clip.alpha.Sample(t, 1.0f);
  mPose.offset = clip.offset.Sample(t, Vec3(0));
  mPose.rotation = clip.rotation.Sample(t, Vec3(0));
  if (!mWritesTransform || !gameObject()) return;
  Transform* tr = transform();
  // Tracks are applied on top of the stored rest pose, so repeated sampling does not add up. A
  // channel without a track is not written, and alpha is only stored in mPose.
  if (!clip.offset.empty()) tr->SetLocalPosition(mRestPosition + mPose.offset);
  if (!clip.rotation.empty()) tr->SetLocalRotation(mRestRotation * QuatFromEuler(mPose.rotation));
  if (!clip.scale.empty()) tr->SetLocalScale(mRestScale * mPose.scale);
}

void Animator::SetWritesTransform(bool on) {
  // The rest pose is taken only when writing goes from off to on. Taking it again while on would
  // make the animated pose the new rest.
  if (on && !mWritesTransform && gameObject()) {
    const Transform* tr = transform();
    mRestPosition = tr->localPosition();
    mRestRotation = tr->localRotation();
    mRestScale = tr->localScale();
  }
  mWritesTransform = on;
  if (on) Sample();
}

// ---- enable / disable ----

void Animator::OnDisable() {
  // Only an object that went inactive in the hierarchy restarts its animation. Disabling just this
  // component keeps the state and time for later.
  mRestartOnEnable =
      !keepStateOnDisable && !IsDestroyed() && gameObject() && !gameObject()->activeInHierarchy();
}

void Animator::OnEnable() {
  if (!mRestartOnEnable) return;
  mRestartOnEnable = false;
  // Triggers set while the object was inactive are dropped, but parameters keep their values for
  // the restarted default state.
  mTriggers.clear();
  if (mController) EnterState(mController->defaultStateIndex(), 0);
}

}  // namespace eng
