#pragma once
// Lays a UI text box out into lines with the render device's font metrics: paragraphs at '\n',
// greedy word wrap at the box width, best fit between two sizes, vertical clipping. Lines are
// views into the caller's string; the line buffer is reused, so laying out a frame's texts does
// not allocate once it has warmed up.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

namespace gfx {
class RenderDevice;
}

struct TextLine {
  std::string_view text;
  float width = 0;  // pixels
};

class TextLayout {
 public:
  explicit TextLayout(gfx::RenderDevice& device);

  // Height of a one-line text box and the step from one line's top to the next, pixels, at
  // `size` pixels per em and line spacing 1.
  float FirstLineHeight(float size) const { return mFirstLine * size; }
  float LineAdvance(float size) const { return mAdvance * size; }
  // Height of `lines` lines with `spacing` (a multiple of the line advance).
  float BlockHeight(size_t lines, float size, float spacing) const;

  // Breaks `text` into `out` (cleared first). `maxWidth` <= 0: no wrapping.
  void Break(std::string_view text, float size, float maxWidth, std::vector<TextLine>& out);

  // The largest size in [minSize, maxSize] whose layout fits `box` (w, h in pixels); minSize
  // when none fits.
  float BestFit(std::string_view text, float minSize, float maxSize, Vec2 box, bool wrap, float spacing);

  float Width(std::string_view text, float size);

 private:
  gfx::RenderDevice& mDevice;
  float mFirstLine = 1.2f;  // per pixel of em size
  float mAdvance = 1.2f;
  std::vector<TextLine> mScratch;
};

}  // namespace eng
