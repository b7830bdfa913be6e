#pragma once
// A texture atlas kept on the CPU: shelf packing, a padding border copied from the edges (so
// linear filtering never bleeds a neighbour in), and a dirty region the GL backend uploads.
// Its pixels are only allocated by the first Write: an atlas that only places (the null device's)
// costs no memory.
#include <cstdint>
#include <optional>
#include <vector>

namespace eng::gfx {

struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;  // inner area, pixels
};

class Atlas {
 public:
  Atlas(int width, int height, int channels);

  // Room for w x h pixels plus padding; none when the atlas is full or the size is silly.
  std::optional<AtlasRect> Allocate(int w, int h);
  // Copies tightly packed pixels into `rect` and repeats its edges into the padding.
  void Write(const AtlasRect& rect, const uint8_t* pixels);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  int channels() const { return mChannels; }
  // Null until the first Write.
  const uint8_t* data() const { return mPixels.empty() ? nullptr : mPixels.data(); }
  // Rows [dirtyTop, dirtyBottom) changed since the last TakeDirty; the backend uploads them.
  // False while nothing was ever written.
  bool TakeDirty(int& top, int& bottom);

  static constexpr int kPadding = 2;

 private:
  int mWidth, mHeight, mChannels;
  std::vector<uint8_t> mPixels;
  int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;
  int mDirtyTop = 0, mDirtyBottom = 0;
};

}  // namespace eng::gfx
