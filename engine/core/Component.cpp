#include "engine/core/Component.h"

#include "engine/anim/Routine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Component::~Component() = default;

Transform* Component::transform() const { return mGameObject ? mGameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
  if (mEnabled == enabled) return;
  mEnabled = enabled;
  RefreshLive();
}

void Component::RefreshLive() {
  const bool live = mAwoken && mEnabled && !IsDestroyed() && mGameObject && mGameObject->activeInHierarchy();
  if (live == mIsLive) return;
  mIsLive = live;
  if (live) {
    OnEnable();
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
