/*
 * Turns raw events into the per-frame state of mouse buttons, keys and touches. BeginFrame clears
 * the last frame's edges and drops finished touches, then Apply takes events one by one. Apply
 * returns true when an event is used up or ignored, and false, with nothing changed, when it must
 * be offered again in a later frame. While simulateMouse is on, one primary finger also drives
 * mouse button 0.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace eng {

InputState& InputState::Current() {
  static InputState state;
  return state;
}

void InputState::BeginFrame() {
  for (Button& b : mMouse) b.down = b.up = b.edged = false;
  for (Button& b : mKeys) b.down = b.up = b.edged = false;
  mAnyKeyDown = false;
  mFrameStartMouse = mMousePosition;
  // Walks backwards so that erasing does not shift entries still to be visited. The two vectors
  // run in parallel and must lose the same index.
  for (size_t i = mTouches.size(); i-- > 0;) {
    if (mTouches[i].phase == TouchPhase::Ended || mTouches[i].phase == TouchPhase::Canceled) {
      mTouches.erase(mTouches.begin() + static_cast<std::ptrdiff_t>(i));
      mTouchFrameStart.erase(mTouchFrameStart.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = 0; i < mTouches.size(); ++i) {
    mTouches[i].phase = TouchPhase::Stationary;
    mTouches[i].deltaPosition = Vec2(0);
    mTouchFrameStart[i] = mTouches[i].position;
  }
  mPrimaryEndedThisFrame = false;
}

Touch* InputState::FindTouch(int finger) {
  for (Touch& t : mTouches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

bool InputState::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      const int k = static_cast<int>(e.key);
      if (k <= 0 || k >= kKeyCount) return true;  // unknown key: dropped
      Button& b = mKeys[k];
      const bool press = e.type == InputEventType::KeyDown;
      if (press == b.held) return true;  // key repeat or a release we never saw pressed
      if (!CanEdge(b)) return false;
      b.held = press;
      (press ? b.down : b.up) = true;
      b.edged = true;
      if (press) mAnyKeyDown = true;
      return true;
    }
    default:
      break;
  }
  if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return true;
  if (e.pointer == PointerKind::Touch) return ApplyTouch(e);
  if (e.type == InputEventType::PointerMove) {
    // A frame with a press or release reports the pointer where that happened; moves after it
    // belong to the next frame.
    for (const Button& b : mMouse)
      if (b.edged) return false;
    mMousePosition = e.position;
    return true;
  }
  if (e.id < 0 || e.id >= Input::kMouseButtons) return true;
  return ApplyMouse(e, e.id);
}

bool InputState::ApplyMouse(const InputEvent& e, int button) {
  Button& b = mMouse[button];
  const bool press = e.type == InputEventType::PointerDown;
  if (press == b.held) {  // a second press, or a release of an unpressed button
    mMousePosition = e.position;
    return true;
  }
  if (!CanEdge(b)) return false;
  mMousePosition = e.position;
  b.held = press;
  (press ? b.down : b.up) = true;
  b.edged = true;
  return true;
}

bool InputState::ApplyTouch(const InputEvent& e) {
  Touch* t = FindTouch(e.id);
  const bool alive = t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
  const bool primary = simulateMouse && alive && e.id == mPrimaryFinger;
  switch (e.type) {
    case InputEventType::PointerDown: {
      if (alive) return true;
      if (t) return false;  // this finger lifted this frame; it presses again next frame
      bool becomePrimary = false;
      // A finger becomes primary only if there is none yet and button 0 is not already held;
      // otherwise the touch is recorded without affecting the mouse.
      if (simulateMouse && mPrimaryFinger < 0 && !mMouse[0].held) {
        // The whole touch waits, since recording it now would leave it without its mouse press.
        if (!CanEdge(mMouse[0]) || mPrimaryEndedThisFrame) return false;
        becomePrimary = true;
      }
      mTouches.push_back(Touch{e.id, e.position, Vec2(0), TouchPhase::Began});
      mTouchFrameStart.push_back(e.position);
      if (becomePrimary) {
        mPrimaryFinger = e.id;
        // Its result can be ignored: button 0 was found released and able to edge above.
        ApplyMouse(e, 0);
      }
      return true;
    }
    case InputEventType::PointerMove: {
      if (!alive) return true;
      if (t->phase == TouchPhase::Began) return false;  // as for the mouse: moves wait a frame
      const size_t i = static_cast<size_t>(t - mTouches.data());
      t->position = e.position;
      // Measured from the frame's start, so several moves add up: from 10, moves to 14 and then 19
      // give 9, not 5.
      t->deltaPosition = e.position - mTouchFrameStart[i];
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      if (primary) mMousePosition = e.position;
      return true;
    }
    case InputEventType::PointerUp:
    case InputEventType::PointerCancel: {
      if (!alive) return true;
      if (t->phase == TouchPhase::Began) return false;  // a touch lasts at least one frame
      // Tested before the touch is changed, because a false result must leave no trace and
      // ApplyMouse's answer below is not looked at.
      if (primary && !CanEdge(mMouse[0])) return false;
      const size_t i = static_cast<size_t>(t - mTouches.data());
      t->position = e.position;
      t->deltaPosition = e.position - mTouchFrameStart[i];
      t->phase = e.type == InputEventType::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      if (primary) {
        // A cancelled touch releases button 0 just as a lifted one does.
        InputEvent up = e;
        up.type = InputEventType::PointerUp;
        ApplyMouse(up, 0);
        mPrimaryFinger = -1;
        // Makes a new finger that would become primary wait until BeginFrame clears this.
        mPrimaryEndedThisFrame = true;
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace eng
