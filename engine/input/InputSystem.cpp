/*
 * Each PollInput call gathers injected and source events into one backlog, clears last frame's
 * edges in the shared InputState, then feeds it events until one is refused. The refused event and
 * those behind it stay at the front of the backlog, ahead of whatever the next call adds.
 * Construction and destruction both empty the shared state and the injection queue.
 */
#include "engine/input/InputSystem.h"

#include <memory>

#include "engine/input/InputInjector.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputState.h"

namespace eng {

InputSystem* InputSystem::sInstance = nullptr;

InputSource::~InputSource() {
  if (InputSystem* s = InputSystem::Instance(); s && s->source() == this) s->SetSource(nullptr);
}

InputSystem::InputSystem() {
  sInstance = this;
  // A fresh engine starts with no pressed buttons and nothing left over from an earlier run.
  InputState::Current().Reset();
  InputInjector::Clear();
}

InputSystem::~InputSystem() {
  // A newer system may already have registered itself, and destroying the older one must not
  // unregister it.
  if (sInstance == this) sInstance = nullptr;
  InputState::Current().Reset();
  InputInjector::Clear();
}

InputSystem* InputSystem::Install(Engine& engine) {
  if (InputSystem* s = engine.GetSubsystem<InputSystem>()) return s;
  return engine.AddSubsystem(std::make_unique<InputSystem>());
}

void InputSystem::PollInput() {
  auto& injected = InputInjector::Queue();
  mPending.insert(mPending.end(), injected.begin(), injected.end());
  injected.clear();
  if (mSource && mMuted) {
    // Muted events go to a scratch buffer, so they never enter the backlog.
    mFromSource.clear();
    mSource->PollEvents(mFromSource);
    if (mMutedHook)
      for (const InputEvent& e : mFromSource) mMutedHook(e);
  } else if (mSource) {
    mSource->PollEvents(mPending);
  }
  // With 4100 events waiting, the first 4 go.
  if (mPending.size() > kMaxPending)
    mPending.erase(mPending.begin(), mPending.end() - static_cast<std::ptrdiff_t>(kMaxPending));

  InputState& state = InputState::Current();
  state.BeginFrame();
  size_t used = 0;
  while (used < mPending.size() && state.Apply(mPending[used])) ++used;
  if (mAppliedHook)
    mAppliedHook(
        std::vector<InputEvent>(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(used)));
  mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace eng
