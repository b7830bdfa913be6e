/*
 * Places rectangles left to right on shelves and keeps their pixels with one span of changed rows.
 * Allocate only moves the shelf cursor, Write fills a rectangle it returned, and TakeDirty reports
 * the touched rows once and resets the span.
 */
#include "engine/render/Atlas.h"

#include <algorithm>
#include <cstring>

namespace eng::gfx {

Atlas::Atlas(int width, int height, int channels) : mWidth(width), mHeight(height), mChannels(channels) {
  mDirtyBottom = mHeight;  // the first upload sends everything
}

std::optional<AtlasRect> Atlas::Allocate(int w, int h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  if (pw > mWidth || ph > mHeight) return std::nullopt;
  if (mShelfX + pw > mWidth) {  // next shelf
    // The new shelf starts below the tallest padded box of the last one; space left at that
    // shelf's right end is not used again.
    mShelfY += mShelfHeight;
    mShelfX = 0;
    mShelfHeight = 0;
  }
  if (mShelfY + ph > mHeight) return std::nullopt;
  AtlasRect r{mShelfX + kPadding, mShelfY + kPadding, w, h};
  mShelfX += pw;
  mShelfHeight = std::max(mShelfHeight, ph);
  return r;
}

void Atlas::Write(const AtlasRect& r, const uint8_t* pixels) {
  const size_t c = static_cast<size_t>(mChannels);
  if (mPixels.empty()) mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * c, 0);
  auto at = [&](int x, int y) {
    return &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * c];
  };
  for (int y = -kPadding; y < r.h + kPadding; ++y) {
    const int sy = std::clamp(y, 0, r.h - 1);
    for (int x = -kPadding; x < r.w + kPadding; ++x) {
      // Clamping repeats the border pixels: for w = 8, x runs from -2 to 9 and reads columns 0, 0,
      // 0, 1 up to 7, 7, 7.
      const int sx = std::clamp(x, 0, r.w - 1);
      std::memcpy(at(r.x + x, r.y + y),
                  pixels + (static_cast<size_t>(sy) * static_cast<size_t>(r.w) + static_cast<size_t>(sx)) * c,
                  c);
    }
  }
  const int top = r.y - kPadding, bottom = r.y + r.h + kPadding;
  // An empty span is replaced, not merged: after TakeDirty sets both ends to 0, a min would
  // stretch the next upload up to row 0.
  if (mDirtyTop >= mDirtyBottom) {
    mDirtyTop = top;
    mDirtyBottom = bottom;
  } else {
    mDirtyTop = std::min(mDirtyTop, top);
    mDirtyBottom = std::max(mDirtyBottom, bottom);
  }
}

bool Atlas::TakeDirty(int& top, int& bottom) {
  if (mDirtyTop >= mDirtyBottom || mPixels.empty()) return false;
  top = mDirtyTop;
  bottom = mDirtyBottom;
  mDirtyTop = mDirtyBottom = 0;
  return true;
}

}  // namespace eng::gfx
