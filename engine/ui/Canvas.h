#pragma once
// The root of a UI tree, drawn over the 3D scene in screen space. A root canvas covers the whole
// screen: its rect is the screen measured in reference units (see CanvasScaler) and its
// Transform maps those units to pixels, so world space below it is screen pixels.
//
// Order: canvases draw by ascending sort order (ties: the one made first draws first); inside a
// canvas, elements draw in hierarchy order — parents before children, earlier siblings first —
// so later elements sit on top. A nested canvas is part of its parent's tree unless it
// overrides sorting, in which case it draws (and takes hits) as a layer of its own.
//
// Layout is refreshed by ForceUpdateCanvases, which the UI system runs at the start of every
// frame (before pointer handling) and after LateUpdate (before drawing).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawItem.h"

namespace eng {

class Graphic;

class Canvas final : public Component {
 public:
  bool WantsUpdates() const override { return false; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int sortOrder() const { return mSortOrder; }
  void SetSortOrder(int order) { mSortOrder = order; }
  bool overrideSorting() const { return mOverrideSorting; }
  void SetOverrideSorting(bool on) { mOverrideSorting = on; }

  bool isRootCanvas() const;  // no canvas above it
  Canvas* rootCanvas();
  float scaleFactor() const;  // screen pixels per reference unit (the root's)
  Vec2 canvasSize() const;    // root: the screen in reference units

  // Root canvases: puts the Transform where the screen is (pivot point of the screen, scaled).
  void PlaceOnScreen();

  // Canvas layers in draw order: live root canvases and nested ones that override sorting.
  static std::vector<Canvas*> DrawLayers();
  // Places every rect and runs every enabled layout group, top-down.
  static void ForceUpdateCanvases();
  // Appends every visible graphic's draw items in draw order (refreshes layout first).
  static void CollectDrawList(std::vector<UiDrawItem>& out);

  struct GraphicEntry {
    Graphic* graphic = nullptr;
    float alpha = 1;             // canvas groups' alpha on it
    bool blocksRaycasts = true;  // canvas groups let it take hits
  };
  // The live graphics of this canvas layer in draw order.
  void CollectGraphics(std::vector<GraphicEntry>& out);

 private:
  int mSortOrder = 0;
  bool mOverrideSorting = false;
  uint64_t mSequence = 0;  // creation order, breaks sort-order ties
};

// A root canvas with the usual scaler (1080×1920 reference, match by aspect).
Canvas* CreateCanvas(std::string name, int sort_order = 0);

}  // namespace eng
