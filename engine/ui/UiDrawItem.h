#pragma once
// One thing the UI renderer draws: a picture/colour quad or a text box, already in screen pixels.
// Canvas::CollectDrawList produces them in draw order (later items over earlier ones).
//
// Coordinates are pixels with the origin at the bottom-left of the screen and y up — the same
// space Input reports. A renderer that counts from the top converts with TopLeftRect().
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace eng {

enum class UiDrawKind : uint8_t { Image, Text };

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  ObjectId source;          // the Graphic this came from
  int canvasSortOrder = 0;  // of the canvas layer it belongs to (already reflected in the order)

  // The element's box after its own and its parents' scale and rotation: corners bottom-left,
  // top-left, top-right, bottom-right (as seen unrotated). `rect` is their axis-aligned bounds
  // (x, y of the bottom-left corner, width, height); `rotation` the angle of the bottom edge in
  // degrees counter-clockwise — 0 means `rect` is exactly the box.
  std::array<Vec2, 4> corners{};
  Vec4 rect{0, 0, 0, 0};
  float rotation = 0;

  // Final colour: the graphic's colour × its button tint × the alpha of enclosing canvas groups.
  Color color;

  // Image. An empty picture name is a plain colour quad. preserveAspect is already applied to
  // the box (the picture's aspect came from Image's picture-size lookup).
  std::string picture;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;    // see UiTypes.h
  float fillAmount = 1;  // 0..1, used when imageType is Filled
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Text, laid out by the renderer inside the box.
  std::string text;    // UTF-8
  float fontSize = 0;  // pixels, already scaled to the screen
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;                         // multiple of the font's line height
  bool wrap = true;                              // wrap at the box width, else overflow sideways
  bool clipVertically = false;                   // drop lines that do not fit the box height
  bool bestFit = false;                          // shrink to fit between the two sizes below
  float bestFitMinSize = 0, bestFitMaxSize = 0;  // pixels

  // Outline around the glyphs (text) or the picture's shape (image).
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.5f};
  Vec2 outlineDistance{1, -1};  // pixels, x right, y up

  // The box in top-left-origin pixels (x, y of the top-left corner, width, height).
  Vec4 TopLeftRect(float screen_height) const {
    return Vec4(rect.x, screen_height - (rect.y + rect.w), rect.z, rect.w);
  }
};

}  // namespace eng
