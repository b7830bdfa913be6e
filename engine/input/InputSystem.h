#pragma once
// Gathers the frame's input at the very start of every frame (the PollInput phase): first the
// events injected since the last frame, then the platform source's. Events are applied in order
// until one belongs to a later frame (a second edge of the same button this frame, or a move
// after this frame's press or release); it and the rest wait for the next frame, so no press or
// release is ever lost or merged away and each is seen at the position where it happened.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"

namespace eng {

class InputSource;

class InputSystem final : public Subsystem {
 public:
  InputSystem();
  ~InputSystem() override;

  // Adds the input system to the engine unless it is there already; returns it.
  static InputSystem* Install(Engine& engine);
  static InputSystem* Instance() { return sInstance; }

  // Not owned. A source detaches itself when destroyed.
  void SetSource(InputSource* source) { mSource = source; }
  InputSource* source() const { return mSource; }

  void PollInput() override;
  size_t heldBackCount() const { return mPending.size(); }

  // Told of the events each frame applied, in order (recording a run).
  using AppliedFn = std::function<void(const std::vector<InputEvent>& applied)>;
  void SetAppliedHook(AppliedFn fn) { mAppliedHook = std::move(fn); }
  // A replay plays only its own events: the source is still polled (closing the window, resizing)
  // but its events go to `muted` instead of the game.
  using MutedFn = std::function<void(const InputEvent& event)>;
  void MuteSource(MutedFn muted) {
    mMuted = true;
    mMutedHook = std::move(muted);
  }

  // A runaway source cannot grow the backlog without bound: beyond this the oldest are dropped.
  static constexpr size_t kMaxPending = 4096;

 private:
  static InputSystem* sInstance;
  InputSource* mSource = nullptr;
  std::vector<InputEvent> mPending;
  std::vector<InputEvent> mFromSource;
  AppliedFn mAppliedHook;
  bool mMuted = false;
  MutedFn mMutedHook;
};

}  // namespace eng
