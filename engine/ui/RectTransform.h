#pragma once
// The box of a UI element, kept beside its Transform. The box is placed inside the parent's box
// by anchors (fractions of the parent, 0..1, bottom-left origin), a pivot (fraction of its own
// box) and an anchored position (pivot offset from the anchor point, reference units); its size
// is the parent's size across the anchors plus sizeDelta.
//
// The Transform stays the element's true pose: the rect writes the pivot's position into the
// Transform's local x/y, and a move made directly on the Transform (a tween, SetPosition) is
// taken back into the anchored position. Under a root canvas the world space is screen pixels,
// so transform()->position() of any element is its pivot on screen.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas;
class GameObject;

class RectTransform final : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  // The object's RectTransform, added when it has none.
  static RectTransform* Of(GameObject* go);

  Vec2 anchorMin() const { return mAnchorMin; }
  Vec2 anchorMax() const { return mAnchorMax; }
  Vec2 pivot() const { return mPivot; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return mSizeDelta; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // All of the box at once, placed once (each setter alone places the box anew). Values that are not
  // finite are left as they were, as each setter would.
  void SetLayout(Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 anchored_position, Vec2 size_delta);
  // Makes the box this size (reference units) whatever the anchors, adjusting sizeDelta.
  void SetSize(Vec2 size);
  // Anchors stretched over the whole parent, no offsets.
  void StretchToParent();

  // Box size in local (reference) units.
  Vec2 size() const;
  // The box in its own local space: (x, y of the bottom-left corner relative to the pivot, w, h).
  Vec4 rect() const;

  // Screen pixels (bottom-left origin): corners bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> GetScreenCorners();
  // Axis-aligned screen bounds (x, y, w, h) in pixels.
  Vec4 GetScreenRect();
  bool ContainsScreenPoint(Vec2 screen);
  // Screen point into this box's local space (pivot at 0, reference units). False when the box is
  // collapsed (zero scale), which never contains anything.
  bool ScreenPointToLocal(Vec2 screen, Vec2& local);

  // The parent's RectTransform, or null under a plain Transform or at the top.
  RectTransform* parentRect() const;
  // The canvas this rect drives the screen placement of, when it is a root canvas's own rect.
  Canvas* drivingCanvas() const;

  // Brings this rect and its ancestors' transforms in line with their boxes. Called by the
  // canvas update and before every screen query; cheap when nothing changed.
  void SyncWithParents();
  void Sync();

 private:
  // Takes a move made directly on the Transform into the anchored position.
  void AdoptTransformMove();
  void WriteTransform();
  Vec2 LocalPivotPosition() const;  // in the parent's local space
  bool ScreenToLocal2D(Vec2 screen, Vec2& local);

  Vec2 mAnchorMin{0.5f, 0.5f};
  Vec2 mAnchorMax{0.5f, 0.5f};
  Vec2 mPivot{0.5f, 0.5f};
  Vec2 mAnchoredPosition{0, 0};
  Vec2 mSizeDelta{100, 100};
  Vec2 mWrittenLocal{0, 0};
  bool mWritten = false;
};

// Screen-space helpers in the usual game-engine spelling.
class RectTransformUtility {
 public:
  static bool RectangleContainsScreenPoint(RectTransform* rect, Vec2 screen);
  static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vec2 screen, Vec2& local);
};

// A fresh object with a RectTransform, under `parent` (a canvas or another element).
RectTransform* CreateUiObject(std::string name, Transform* parent = nullptr);

}  // namespace eng
