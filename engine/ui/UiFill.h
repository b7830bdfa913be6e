#pragma once
// Geometry of an image draw item: triangles covering the visible part of its box, with picture
// coordinates. Renderers that draw rects only need it for partly filled images; the others can
// draw every image from it.
#include <vector>

#include "engine/ui/UiDrawItem.h"

namespace eng {

struct UiVertex {
  Vec2 position;  // pixels, bottom-left origin (as the item's corners)
  Vec2 uv;        // 0..1 across the picture, v up from its bottom edge
};

// Appends whole triangles (three vertices each). Nothing for an empty fill.
void BuildImageTriangles(const UiDrawItem& item, std::vector<UiVertex>& out);

}  // namespace eng
