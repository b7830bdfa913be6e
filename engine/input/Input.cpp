/*
 * Answers the game's input queries from the shared InputState, without gathering any events
 * itself. Button and key arguments are range checked first, so a bad value answers false and never
 * indexes the state. The one write made here is the switch for simulating the mouse with touches.
 */
#include "engine/input/Input.h"

#include "engine/input/InputState.h"

namespace eng {
namespace {
const InputState& S() { return InputState::Current(); }
bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }
// Zero is refused too, matching InputState::Apply, which drops such keys.
bool ValidKey(Key k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCount; }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().mouse(button).down; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().mouse(button).held; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().mouse(button).up; }
Vec2 Input::mousePosition() { return S().mousePosition(); }
Vec2 Input::mouseDelta() { return S().mouseDelta(); }

int Input::touchCount() { return static_cast<int>(S().touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& t = S().touches();
  // The cast keeps the comparison signed, and a bad index gets a default Touch.
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().key(key).down; }
bool Input::GetKey(Key key) { return ValidKey(key) && S().key(key).held; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().key(key).up; }
bool Input::anyKeyDown() { return S().anyKeyDown(); }

bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool on) { InputState::Current().simulateMouse = on; }

}  // namespace eng
