#pragma once
// The input state of one frame and the rules that turn events into it. InputSystem owns the
// frame stepping; Input's static queries read InputState::Current().
#include <array>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace eng {

class InputState {
 public:
  static InputState& Current();

  // Starts a new frame: clears edges, drops touches that ended, marks the rest stationary.
  void BeginFrame();
  // Applies one event. Returns false, changing nothing, when the event belongs to a later frame:
  // an edge of a button, key or touch that already flipped this frame (a release in the frame of
  // its press), or a pointer move after a press or release of this frame (so a frame reports the
  // pointer where its press or release happened). The caller keeps it, and everything after it,
  // for the next frame. Malformed events are dropped (return true).
  bool Apply(const InputEvent& e);
  void Reset() { *this = InputState{}; }

  struct Button {
    bool held = false, down = false, up = false;
    bool edged = false;  // got an edge this frame
  };
  const Button& mouse(int button) const { return mMouse[button]; }
  Vec2 mousePosition() const { return mMousePosition; }
  Vec2 mouseDelta() const { return mMousePosition - mFrameStartMouse; }
  const std::vector<Touch>& touches() const { return mTouches; }
  const Button& key(Key k) const { return mKeys[static_cast<int>(k)]; }
  bool anyKeyDown() const { return mAnyKeyDown; }
  bool simulateMouse = true;

 private:
  bool ApplyMouse(const InputEvent& e, int button);
  bool ApplyTouch(const InputEvent& e);
  Touch* FindTouch(int finger);
  // Edge of a Button; false when it already flipped this frame.
  static bool CanEdge(const Button& b) { return !b.edged; }

  std::array<Button, Input::kMouseButtons> mMouse{};
  std::array<Button, kKeyCount> mKeys{};
  bool mAnyKeyDown = false;
  Vec2 mMousePosition{0, 0};
  Vec2 mFrameStartMouse{0, 0};
  std::vector<Touch> mTouches;
  std::vector<Vec2> mTouchFrameStart;  // parallel to mTouches
  int mPrimaryFinger = -1;             // finger that drives mouse button 0 (when simulating)
  bool mPrimaryEndedThisFrame = false;
};

}  // namespace eng
