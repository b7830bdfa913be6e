/*
 * Injected events collect in one shared queue, in call order; the pointer and key helpers build an
 * event and append it through Event.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/InputSystem.h"

namespace eng {

std::vector<InputEvent>& InputInjector::Queue() {
  static std::vector<InputEvent> queue;
  return queue;
}

void InputInjector::Event(const InputEvent& event) { Queue().push_back(event); }

void InputInjector::PointerDown(Vec2 position, PointerKind kind) {
  Event(InputEvent::Pointer(InputEventType::PointerDown, position, kind));
}
void InputInjector::PointerMove(Vec2 position, PointerKind kind) {
  Event(InputEvent::Pointer(InputEventType::PointerMove, position, kind));
}
void InputInjector::PointerUp(Vec2 position, PointerKind kind) {
  Event(InputEvent::Pointer(InputEventType::PointerUp, position, kind));
}
void InputInjector::Tap(Vec2 position, PointerKind kind) {
  // Puts a mouse pointer in place before the press; for a finger that is not down, InputState
  // ignores the move.
  PointerMove(position, kind);
  PointerDown(position, kind);
  PointerUp(position, kind);
}

void InputInjector::Key(eng::Key key) {
  KeyDown(key);
  KeyUp(key);
}
void InputInjector::KeyDown(eng::Key key) { Event(InputEvent::KeyEvent(InputEventType::KeyDown, key)); }
void InputInjector::KeyUp(eng::Key key) { Event(InputEvent::KeyEvent(InputEventType::KeyUp, key)); }

size_t InputInjector::pendingCount() {
  size_t n = Queue().size();
  // Without an input system, just the queue is counted.
  if (InputSystem* s = InputSystem::Instance()) n += s->heldBackCount();
  return n;
}

// Events the input system already holds back are left alone and still count in pendingCount.
void InputInjector::Clear() { Queue().clear(); }

}  // namespace eng
