#pragma once
// Pictures for UI images, generated in code so no image files ship. White shapes are meant to be
// tinted by the image colour; the coin carries its own colours.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/RenderTypes.h"

namespace eng::gfx {

Image MakeCirclePicture(int size);                     // white disc, soft 1-pixel edge
Image MakeRoundedRectPicture(int size, float radius);  // white, drawn nine-sliced by its radius
Image MakeStarPicture(int size);                       // white five-pointed star, point up
Image MakeArrowPicture(int size);                      // white arrow pointing up
Image MakeCoinPicture(int size);                       // gold coin with rim and a star
Image MakeGradientPicture(int size);                   // white at the top fading to transparent

// Makes a picture's RGBA pixels (width*height*4 bytes) when it is first drawn.
using PicturePaint = std::function<std::vector<uint8_t>()>;

// Where a registered picture lives in the picture atlas.
struct PictureEntry {
  std::string name;
  AtlasRect rect;
  float sliceBorder = 0;  // pixels of the picture kept unstretched at each edge; 0 stretches all
  PicturePaint paint;     // set while the pixels are still to be made
};

// Names to pictures, packed into one RGBA atlas so all UI images draw in a single batch.
class PictureRegistry {
 public:
  // Without `pixels` every picture keeps its name, size and place but no pixels are made or kept:
  // for a device that never shows its atlas (the null device).
  explicit PictureRegistry(bool pixels = true);

  // Registers (or replaces, same name and size) a picture. Returns the null id for bad input:
  // empty name, sizes <= 0 or too big for the atlas, or fewer than width*height*4 bytes.
  PictureId Register(std::string_view name, int width, int height, std::span<const uint8_t> rgba,
                     float sliceBorder = 0);
  // As Register, but the pixels are made by `paint` the first time Use asks for the picture, so a
  // picture nobody draws costs nothing. Paint that gives the wrong number of bytes leaves it clear.
  PictureId Register(std::string_view name, int width, int height, PicturePaint paint, float sliceBorder = 0);
  PictureId Find(std::string_view name) const;
  const PictureEntry* Get(PictureId id) const;
  // Get for drawing: the picture's pixels are made now if they are still to be made.
  const PictureEntry* Use(PictureId id);
  // A small opaque white patch used for plain colour rects.
  const AtlasRect& white() const { return mWhite; }
  Atlas& atlas() { return mAtlas; }
  const Atlas& atlas() const { return mAtlas; }

  static constexpr int kAtlasSize = 1024;

  bool keepsPixels() const { return mPixels; }

 private:
  // The entry for `name` at this size (placed anew when new or resized); null when it cannot be.
  PictureEntry* Place(std::string_view name, int width, int height, float sliceBorder, PictureId& id);

  bool mPixels;
  Atlas mAtlas;
  AtlasRect mWhite;
  std::vector<PictureEntry> mEntries;  // id = index + 1
  std::unordered_map<std::string, uint32_t> mByName;
};

}  // namespace eng::gfx
