/*
 * Measures strings and turns a Text's settings into a draw item. Measuring goes through one
 * function shared by all Text objects, with a rough estimate as fallback. Font sizes stay unscaled
 * until AppendDrawItems multiplies them by PixelScale.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// A function-local static is built on first use, so it is ready even if called during static
// initialisation.
Text::MeasureFunction& Measurer() {
  static Text::MeasureFunction fn;
  return fn;
}

Vec2 Estimate(std::string_view text, float size) {
  // Counts code points per line (UTF-8 continuation bytes do not start a character).
  int lines = text.empty() ? 0 : 1, longest = 0, current = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else if ((ch & 0xC0) != 0x80) {
      ++current;
    }
  }
  longest = std::max(longest, current);
  // "ab\ncde" at size 10 has 2 lines, the longest of 3 characters, giving 16.5 x 24. A trailing
  // newline counts as one more line.
  return Vec2(0.55f * size * static_cast<float>(longest), 1.2f * size * static_cast<float>(lines));
}
}  // namespace

void Text::SetMeasureFunction(MeasureFunction fn) { Measurer() = std::move(fn); }

Vec2 Text::Measure(std::string_view text, float font_size) {
  if (Measurer()) {
    const Vec2 s = Measurer()(text, font_size);
    // A result that is not finite falls through to the estimate; negative sizes become 0.
    if (std::isfinite(s.x) && std::isfinite(s.y)) return glm::max(s, Vec2(0));
  }
  return Estimate(text, font_size);
}

void Text::SetFontSize(float size) {
  if (std::isfinite(size)) mFontSize = std::max(size, 0.0f);
}

void Text::SetLineSpacing(float s) {
  if (std::isfinite(s)) mLineSpacing = s;
}

// The switch takes effect even when the limits are rejected. A max below min is raised to it: 20
// and 10 become 20 and 20.
void Text::SetBestFit(bool on, float min_size, float max_size) {
  mBestFit = on;
  if (std::isfinite(min_size) && std::isfinite(max_size)) {
    mBestFitMin = std::max(min_size, 0.0f);
    mBestFitMax = std::max(max_size, mBestFitMin);
  }
}

// Wrapping, line spacing and best fit play no part here.
Vec2 Text::preferredSize() const { return Measure(mText, mFontSize); }

void Text::AppendDrawItems(std::vector<UiDrawItem>& out, const UiDrawContext& ctx) {
  if (mText.empty() || mFontSize <= 0) return;
  UiDrawItem item = MakeItem(UiDrawKind::Text, ctx);
  const float px = PixelScale();
  item.text = mText;
  item.fontSize = mFontSize * px;
  item.alignment = mAlignment;
  item.lineSpacing = mLineSpacing;
  item.wrap = mWrap;
  item.clipVertically = mClipVertically;
  item.bestFit = mBestFit;
  item.bestFitMinSize = mBestFitMin * px;
  item.bestFitMaxSize = mBestFitMax * px;
  // Comes before the visibility test, because fully transparent text is still drawn when its
  // outline shows.
  ApplyOutline(item, ctx);
  if (item.color.a <= 0 && (!item.outline || item.outlineColor.a <= 0)) return;
  out.push_back(std::move(item));
}

}  // namespace eng
