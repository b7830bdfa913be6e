/*
 * Turns text into measured lines and searches for a font size that fits a box. The constructor
 * derives two per-em line metrics from the device; BlockHeight scales them, while Break measures
 * widths and BestFit runs both for each size it tries.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"

namespace eng {
namespace {
constexpr float kProbeSize = 48;  // the font's own bake size: metrics come out exact
}

TextLayout::TextLayout(gfx::RenderDevice& device) : mDevice(device) {
  if (!device.hasFont()) return;
  // An empty string gives one line's height and a lone newline gives two, so their difference is
  // the advance. Heights of 60 and 108 would store 1.25 and 1.0; implausible results leave the 1.2
  // defaults.
  const float one = device.MeasureText("", kProbeSize).y;
  const float two = device.MeasureText("\n", kProbeSize).y;
  if (one > 0 && two > one) {
    mFirstLine = one / kProbeSize;
    mAdvance = (two - one) / kProbeSize;
  }
}

float TextLayout::Width(std::string_view text, float size) {
  return mDevice.hasFont() ? mDevice.MeasureText(text, size).x
                           : 0.55f * size * static_cast<float>(text.size());
}

float TextLayout::BlockHeight(size_t lines, float size, float spacing) const {
  if (lines == 0) return 0;
  return FirstLineHeight(size) + LineAdvance(size) * spacing * static_cast<float>(lines - 1);
}

void TextLayout::Break(std::string_view text, float size, float maxWidth, std::vector<TextLine>& out) {
  out.clear();
  size_t start = 0;
  // The <= yields a last empty line after a trailing newline, and one empty line for empty text.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view para = text.substr(start, end - start);
    if (maxWidth <= 0 || para.empty()) {
      out.push_back({para, para.empty() ? 0.0f : Width(para, size)});
    } else {
      // Greedy: words join the line while it fits; a word wider than the box gets a line of its own.
      size_t lineStart = 0, lineEnd = 0;  // [lineStart, lineEnd) holds whole words
      size_t pos = 0;
      while (pos < para.size()) {
        const size_t wordStart = para.find_first_not_of(' ', pos);
        if (wordStart == std::string_view::npos) break;
        size_t wordEnd = para.find(' ', wordStart);
        if (wordEnd == std::string_view::npos) wordEnd = para.size();
        if (lineEnd == lineStart) {
          lineStart = wordStart;
          lineEnd = wordEnd;
        } else if (Width(para.substr(lineStart, wordEnd - lineStart), size) <= maxWidth) {
          lineEnd = wordEnd;
        } else {
          const std::string_view line = para.substr(lineStart, lineEnd - lineStart);
          out.push_back({line, Width(line, size)});
          lineStart = wordStart;
          lineEnd = wordEnd;
        }
        pos = wordEnd;
      }
      // Spaces at either end are left out of the line, and a paragraph of spaces alone still adds
      // one blank line.
      const std::string_view line = para.substr(lineStart, lineEnd - lineStart);
      out.push_back({line, line.empty() ? 0.0f : Width(line, size)});
    }
    start = end + 1;
  }
}

float TextLayout::BestFit(std::string_view text, float minSize, float maxSize, Vec2 box, bool wrap,
                          float spacing) {
  minSize = std::max(minSize, 1.0f);
  maxSize = std::max(maxSize, minSize);
  auto fits = [&](float size) {
    Break(text, size, wrap ? box.x : 0.0f, mScratch);
    if (BlockHeight(mScratch.size(), size, spacing) > box.y + 0.5f) return false;
    for (const TextLine& l : mScratch)
      if (l.width > box.x + 0.5f) return false;
    return true;
  };
  if (fits(maxSize)) return maxSize;
  float lo = minSize, hi = maxSize;
  // Halves the range until it is at most a quarter pixel: 12 to 60 takes eight rounds. lo is
  // either a size that fitted or the untested minSize.
  for (int i = 0; i < 10 && hi - lo > 0.25f; ++i) {
    const float mid = 0.5f * (lo + hi);
    (fits(mid) ? lo : hi) = mid;
  }
  // Rounds down to a quarter pixel, so 23.8 becomes 23.75, but never below minSize.
  return std::max(minSize, std::floor(lo * 4) / 4);
}

}  // namespace eng
