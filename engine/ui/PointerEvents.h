#pragma once
// Pointer events the EventSystem sends to components. A component takes part by also deriving
// from the handler interfaces it cares about, e.g.
//   class RecycleCard : public eng::Component, public eng::IPointerDownHandler { ... };
// Events go to the topmost UI element under the pointer and, when that object has no handler
// of the kind, up its parents to the first one that has; only live components get them.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

struct PointerEventData {
  Vec2 position{0, 0};       // pixels, bottom-left origin
  Vec2 delta{0, 0};          // moved since last frame
  Vec2 pressPosition{0, 0};  // where the current press began
  int button = 0;
  bool dragging = false;  // a drag began (moved beyond the threshold with a drag handler)
  bool eligibleForClick = false;

  GameObject* pointerEnter() const { return mEnter.Get(); }             // hovered element
  GameObject* pointerPress() const { return mPress.Get(); }             // took the press
  GameObject* rawPointerPress() const { return mRawPress.Get(); }       // was hit at the press
  GameObject* pointerDrag() const { return mDrag.Get(); }               // takes the drag
  GameObject* pointerCurrentRaycast() const { return mCurrent.Get(); }  // hit this frame

  Ref<GameObject> mEnter, mPress, mRawPress, mDrag, mCurrent;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Press and release on the same handler.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
// Marks an object as draggable and gets every move of the drag.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Sent to the element under the pointer when a drag is released over it.
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace eng
