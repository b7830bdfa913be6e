/*
 * Draws the built-in UI pictures from formulas and keeps the registry that places pictures in the
 * atlas by name. Each Make function gives Shade a colour function, which it samples into RGBA
 * bytes. Both Register forms check their input and let Place find or allocate the rectangle; one
 * writes its pixels at once, the other stores a paint function that Use runs on the first draw.
 * Built-in pictures take the second way, and their pixels are cached for the whole process, so
 * several registries share one rendering.
 */
#include "engine/render/Pictures.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <mutex>
#include <numbers>

namespace eng::gfx {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Fills a square picture from a colour function of the pixel centre in -1..1 (y up), averaging
// 4 x 4 samples per pixel for clean edges.
Image Shade(int size, const std::function<glm::vec4(glm::vec2)>& fn) {
  // The side is held to 4..512, so the image can come out at another size than asked for; callers
  // that need the real side read it from the image.
  size = std::clamp(size, 4, PictureRegistry::kAtlasSize / 2);
  Image img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size) * 4)};
  const float inv = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec4 premul(0.0f);
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid inside the pixel. For size 4 the first one
          // has x = 0.125 * 0.5 - 1 = -0.9375. The y term is flipped because image rows run
          // downwards.
          const glm::vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) * inv - 1.0f,
                            1.0f - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) * inv};
          const glm::vec4 c = fn(p);
          // Colours are weighted by alpha while summing, so clear samples do not tint the edges. A
          // coin edge pixel with 8 of 16 samples inside keeps the full rim colour at alpha 0.5.
          premul += glm::vec4(glm::vec3(c) * c.a, c.a);
        }
      }
      premul /= 16.0f;
      // Undoes the weighting, as the stored pixels have straight alpha. A fully clear pixel has
      // nothing to divide by and becomes clear white.
      const glm::vec3 rgb = premul.a > 0.0f ? glm::vec3(premul) / premul.a : glm::vec3(1.0f);
      uint8_t* px =
          &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      px[0] = ToByte(rgb.r);
      px[1] = ToByte(rgb.g);
      px[2] = ToByte(rgb.b);
      px[3] = ToByte(premul.a);
    }
  }
  return img;
}

// Counts how often a ray towards +x crosses the outline; an odd count means inside, which also
// works for concave shapes such as the star.
bool InsidePolygon(glm::vec2 p, std::span<const glm::vec2> poly) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    // One strict comparison on each end counts a corner shared by two edges only once, and skips
    // horizontal edges, so the division never has a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

std::vector<glm::vec2> StarPoints(float outer, float inner, glm::vec2 centre) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and goes on in steps of 36 degrees, with even points on the outer radius
    // and odd ones on the inner.
    const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kClear{1, 1, 1, 0};

}  // namespace

Image MakeCirclePicture(int size) {
  return Shade(size, [](glm::vec2 p) { return glm::length(p) <= 0.97f ? kWhite : kClear; });
}

Image MakeRoundedRectPicture(int size, float radius) {
  // Converts pixels to the -1..1 space, which is 2 wide: 28 pixels of 96 become about 0.583. The
  // limit of 1 turns the square into a full disc.
  const float r = std::clamp(radius * 2.0f / static_cast<float>(std::max(size, 1)), 0.0f, 1.0f);
  return Shade(size, [r](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p) - glm::vec2(1.0f - r);
    // Signed distance to the rounded outline, negative inside. With r = 0.583 the corner (1, 1)
    // gives 0.825 - 0.583 = 0.242 and stays clear.
    const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    return d <= 0.0f ? kWhite : kClear;
  });
}

Image MakeStarPicture(int size) {
  // A star reaches further up than down from its centre, so it is lowered by 0.06 to even out the
  // margins: it spans about 0.92 to -0.85.
  const auto star = StarPoints(0.98f, 0.42f, {0.0f, -0.06f});
  return Shade(size, [&star](glm::vec2 p) { return InsidePolygon(p, star) ? kWhite : kClear; });
}

Image MakeArrowPicture(int size) {
  const glm::vec2 arrow[] = {{0.0f, 0.95f},    {0.8f, 0.1f},   {0.32f, 0.1f}, {0.32f, -0.95f},
                             {-0.32f, -0.95f}, {-0.32f, 0.1f}, {-0.8f, 0.1f}};
  return Shade(size, [&arrow](glm::vec2 p) { return InsidePolygon(p, arrow) ? kWhite : kClear; });
}

Image MakeCoinPicture(int size) {
  const auto star = StarPoints(0.5f, 0.22f, {0.0f, -0.03f});
  return Shade(size, [&star](glm::vec2 p) {
    const float d = glm::length(p);
    if (d > 0.97f) return kClear;
    const glm::vec4 rim{0.85f, 0.55f, 0.08f, 1.0f};
    const glm::vec4 face{1.0f, 0.8f, 0.2f, 1.0f};
    const glm::vec4 shine{1.0f, 0.93f, 0.55f, 1.0f};
    // The tests run from the outside in, so the order matters: clear, rim, star, then the face.
    if (d > 0.8f) return rim;
    if (InsidePolygon(p, star)) return shine;
    // A soft light from the top-left keeps the coin from looking like a flat sticker.
    const float light = std::clamp(0.5f + 0.35f * (p.y - p.x), 0.0f, 1.0f);
    // The face brightness stays between 0.88 and 1: about 0.98 at (-0.5, 0.5) and 0.90 at (0.5,
    // -0.5).
    return glm::vec4(glm::vec3(face) * (0.88f + 0.12f * light), 1.0f);
  });
}

Image MakeGradientPicture(int size) {
  return Shade(size,
               [](glm::vec2 p) { return glm::vec4(1, 1, 1, std::clamp(0.5f + 0.5f * p.y, 0.0f, 1.0f)); });
}

namespace {

struct Generated {
  const char* name;
  int side;
  float slice;
  Image (*make)(int side);
};

// Fixes the radius so that the function fits the table's plain function pointer. The slice border
// of 30 in the table is wider than this 28 pixel corner, so the curve stays out of the stretched
// part.
Image RoundedRect96(int side) { return MakeRoundedRectPicture(side, 28.0f); }

// Each side must lie within the range Shade accepts, or the byte count would not match the
// registered size and Use would leave the picture clear.
constexpr Generated kGenerated[] = {
    {"circle", 128, 0, MakeCirclePicture}, {"rounded_rect", 96, 30.0f, RoundedRect96},
    {"star", 128, 0, MakeStarPicture},     {"arrow", 128, 0, MakeArrowPicture},
    {"coin", 128, 0, MakeCoinPicture},     {"gradient", 64, 0, MakeGradientPicture},
};
constexpr size_t kGeneratedCount = std::size(kGenerated);

// Each made once per process, the first time any device draws it: every device shows the same.
const std::vector<uint8_t>& GeneratedPixels(size_t i) {
  // One flag per picture, so making one does not make the others, and threads asking for the same
  // one wait until it is done.
  static std::once_flag once[kGeneratedCount];
  static std::vector<uint8_t> pixels[kGeneratedCount];
  std::call_once(once[i], [i] { pixels[i] = kGenerated[i].make(kGenerated[i].side).rgba; });
  return pixels[i];
}

bool Fits(std::string_view name, int width, int height) {
  return !name.empty() && width > 0 && height > 0 && width <= PictureRegistry::kAtlasSize &&
         height <= PictureRegistry::kAtlasSize;
}

}  // namespace

PictureRegistry::PictureRegistry(bool pixels) : mPixels(pixels), mAtlas(kAtlasSize, kAtlasSize, 4) {
  mWhite = *mAtlas.Allocate(8, 8);
  if (mPixels) {
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    mAtlas.Write(mWhite, white.data());
  }
  // Only names and places are set up here; the lambda defers the pixels to the first Use. On the
  // fresh registry the ids follow the table order, starting at 1.
  for (size_t i = 0; i < kGeneratedCount; ++i) {
    const Generated& g = kGenerated[i];
    Register(
        g.name, g.side, g.side, [i] { return GeneratedPixels(i); }, g.slice);
  }
}

// Keeps the id of a known name, whether its rectangle is reused or replaced. The returned pointer
// goes into mEntries, so it must be used before another picture is added.
PictureEntry* PictureRegistry::Place(std::string_view name, int width, int height, float sliceBorder,
                                     PictureId& id) {
  // At most half the shorter side, so opposite borders cannot overlap: a border of 30 on a 96 x 40
  // picture becomes 20.
  const float slice = std::clamp(sliceBorder, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f);
  auto it = mByName.find(std::string(name));
  if (it != mByName.end()) {
    PictureEntry& e = mEntries[it->second - 1];
    id = PictureId{it->second};
    e.sliceBorder = slice;
    if (e.rect.w == width && e.rect.h == height) return &e;
  }
  const auto rect = mAtlas.Allocate(width, height);
  if (!rect) {
    spdlog::warn("picture atlas full, '{}' ({}x{}) not registered", name, width, height);
    id = {};
    return nullptr;
  }
  if (it != mByName.end()) {  // same name, new size: the id now points at the new place
    mEntries[it->second - 1] = {std::string(name), *rect, slice, {}};
    return &mEntries[it->second - 1];
  }
  mEntries.push_back({std::string(name), *rect, slice, {}});
  // Taken after the push, so the id is the index plus one and 0 stays free as the null id.
  id = PictureId{static_cast<uint32_t>(mEntries.size())};
  mByName.emplace(std::string(name), id.value);
  return &mEntries.back();
}

PictureId PictureRegistry::Register(std::string_view name, int width, int height,
                                    std::span<const uint8_t> rgba, float sliceBorder) {
  if (!Fits(name, width, height) ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    spdlog::warn("picture '{}' ({}x{}, {} bytes) rejected", name, width, height, rgba.size());
    return {};
  }
  PictureId id;
  PictureEntry* e = Place(name, width, height, sliceBorder, id);
  if (!e) return {};
  // Drops a paint left from an earlier registration of this name, which would otherwise overwrite
  // these pixels on the next Use.
  e->paint = {};
  if (mPixels) mAtlas.Write(e->rect, rgba.data());
  return id;
}

PictureId PictureRegistry::Register(std::string_view name, int width, int height, PicturePaint paint,
                                    float sliceBorder) {
  if (!Fits(name, width, height) || !paint) {
    spdlog::warn("picture '{}' ({}x{}) rejected", name, width, height);
    return {};
  }
  PictureId id;
  PictureEntry* e = Place(name, width, height, sliceBorder, id);
  if (!e) return {};
  // Without pixels the paint is dropped, so Use finds nothing to run and the atlas is not written.
  e->paint = mPixels ? std::move(paint) : PicturePaint{};
  return id;
}

PictureId PictureRegistry::Find(std::string_view name) const {
  auto it = mByName.find(std::string(name));
  return it == mByName.end() ? PictureId{} : PictureId{it->second};
}

const PictureEntry* PictureRegistry::Get(PictureId id) const {
  if (id.value == 0 || id.value > mEntries.size()) return nullptr;
  return &mEntries[id.value - 1];
}

const PictureEntry* PictureRegistry::Use(PictureId id) {
  if (id.value == 0 || id.value > mEntries.size()) return nullptr;
  PictureEntry& e = mEntries[id.value - 1];
  if (e.paint) {
    // Taken out of the entry before it runs, so it runs only once, even if it returns the wrong
    // size. The explicit reset is needed because a moved-from std::function is not guaranteed to
    // be empty.
    const PicturePaint paint = std::move(e.paint);
    e.paint = {};
    const std::vector<uint8_t> rgba = paint();
    if (rgba.size() == static_cast<size_t>(e.rect.w) * static_cast<size_t>(e.rect.h) * 4)
      mAtlas.Write(e.rect, rgba.data());
    else
      spdlog::warn("picture '{}' painted {} bytes for {}x{}; drawn clear", e.name, rgba.size(), e.rect.w,
                   e.rect.h);
  }
  return &e;
}

}  // namespace eng::gfx
