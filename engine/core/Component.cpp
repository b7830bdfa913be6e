/*
 * Keeps a component's live state and learns which frame hooks its class leaves empty. RefreshLive
 * must run after anything that affects liveness changes, and turns a real change into one OnEnable
 * or OnDisable call. An inherited frame hook notes itself when first called, and the update list
 * is then rebuilt without it.
 */
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/anim/Routine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Component::~Component() = default;

namespace {
// Which hooks each class leaves empty, as learnt so far: new components of a known class are
// left out of those walks from the start.
std::unordered_map<std::type_index, uint8_t>& EmptyHooksByClass() {
  // Never deleted, so it stays usable while other static objects are being destroyed.
  static auto* m = new std::unordered_map<std::type_index, uint8_t>;
  return *m;
}
}  // namespace

void Component::NoteEmptyHook(int phase) {
  mEmptyHooks |= static_cast<uint8_t>(1u << phase);
  // typeid gives the object's actual class, so siblings sharing a base are recorded separately.
  EmptyHooksByClass()[typeid(*this)] |= mEmptyHooks;
  Engine::UpdateListChanged(false);
}
void Component::LearnEmptyHooks() {
  const auto& m = EmptyHooksByClass();
  if (auto it = m.find(typeid(*this)); it != m.end()) mEmptyHooks = it->second;
}
void Component::FixedUpdate() { NoteEmptyHook(Engine::kFixedPhase); }
void Component::Update() { NoteEmptyHook(Engine::kUpdatePhase); }
void Component::LateUpdate() { NoteEmptyHook(Engine::kLatePhase); }

void Component::SetEnabled(bool enabled) {
  if (mEnabled == enabled) return;
  mEnabled = enabled;
  RefreshLive();
}

void Component::RefreshLive() {
  const bool live = mAwoken && mEnabled && !IsDestroyed() && mGameObject && mGameObject->activeInHierarchy();
  if (live == mIsLive) return;
  // Set before the hooks run, so a nested call from OnEnable or OnDisable compares against the new
  // state.
  mIsLive = live;
  if (live) {
    if (mWantsUpdates && mEmptyHooks != 0b111) Engine::WalkEntryRevived();
    OnEnable();
    // A component that has already started is not queued again when re-enabled.
    if (!mStarted && Engine::Instance()) Engine::Instance()->QueueStart(this);
  } else {
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (IsDestroyed() || !mGameObject || !mGameObject->activeInHierarchy()) return {};
  return RoutineScheduler::Start(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(this, handle); }
void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

}  // namespace eng
