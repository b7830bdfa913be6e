#pragma once
// Pictures for UI images, generated in code so no image files ship. White shapes are meant to be
// tinted by the image colour; the coin carries its own colours.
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

// Where a registered picture lives in the picture atlas.
struct PictureEntry {
  std::string name;
  AtlasRect rect;
  float sliceBorder = 0;  // pixels of the picture kept unstretched at each edge; 0 stretches all
};

// Names to pictures, packed into one RGBA atlas so all UI images draw in a single batch.
class PictureRegistry {
 public:
  // Without `pixels` the generated pictures keep their names, sizes and places but no shading: for
  // a device that never shows its atlas (the null device).
  explicit PictureRegistry(bool pixels = true);

  // Registers (or replaces, same name and size) a picture. Returns the null id for bad input:
  // empty name, sizes <= 0 or too big for the atlas, or fewer than width*height*4 bytes.
  PictureId Register(std::string_view name, int width, int height, std::span<const uint8_t> rgba,
                     float sliceBorder = 0);
  PictureId Find(std::string_view name) const;
  const PictureEntry* Get(PictureId id) const;
  // A small opaque white patch used for plain colour rects.
  const AtlasRect& white() const { return mWhite; }
  Atlas& atlas() { return mAtlas; }
  const Atlas& atlas() const { return mAtlas; }

  static constexpr int kAtlasSize = 1024;

 private:
  Atlas mAtlas;
  AtlasRect mWhite;
  std::vector<PictureEntry> mEntries;  // id = index + 1
  std::unordered_map<std::string, uint32_t> mByName;
};

}  // namespace eng::gfx
