#pragma once
// Text from a TrueType font: glyphs are baked on first use as signed distance fields into one
// atlas, so any pixel size stays sharp and outlines cost nothing extra.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/RenderTypes.h"

namespace eng::gfx {

struct GlyphQuad {
  glm::vec2 p0, p1;    // top-left and bottom-right corner, pixels
  glm::vec2 uv0, uv1;  // atlas coordinates 0..1
};

// Next code point of `text` from byte `pos` (advanced). Broken sequences, overlong forms and
// surrogates read as U+FFFD, one byte at a time, so bad text still lays out.
char32_t NextCodePoint(std::string_view text, size_t& pos);

class Font {
 public:
  // Null with `error` set when the file is missing or not a font.
  static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
  ~Font();

  // Appends one quad per visible glyph, the text box anchored at `position` by `align`.
  // Lines break at '\n'.
  void Layout(std::string_view utf8, glm::vec2 position, float pixelSize, TextAlign align,
              std::vector<GlyphQuad>& out);
  // Width of the widest line and height of the text box, pixels.
  glm::vec2 Measure(std::string_view utf8, float pixelSize);

  Atlas& atlas() { return mAtlas; }
  // Atlas values are distances: 0.5 is the glyph edge. SdfUnitsPerEm converts a width in em
  // (an outline, say) into atlas units; widths beyond kSdfPadding baked pixels are cut off.
  static float SdfUnitsPerEm();

  static constexpr int kBakeEm = 48;  // pixels per em in the atlas
  static constexpr int kSdfPadding = 6;

 private:
  struct Glyph {
    int index = 0;
    float advance = 0;  // baked pixels
    bool visible = false;
    bool baked = false;      // measuring needs only the advance; drawing bakes the SDF
    glm::vec2 offset{0.0f};  // bitmap top-left relative to the pen, baked pixels
    AtlasRect rect;
  };
  Font();
  Glyph& Metrics(char32_t cp);
  const Glyph& GetGlyph(char32_t cp);
  float Kern(int a, int b) const;
  struct Line {
    std::string_view text;
    float width;
  };
  std::vector<Line> Lines(std::string_view utf8);

  struct Impl;
  std::unique_ptr<Impl> mImpl;
  Atlas mAtlas;
  std::unordered_map<char32_t, Glyph> mGlyphs;
  float mScale = 1;                               // font units -> baked pixels
  float mAscent = 0, mDescent = 0, mLineGap = 0;  // baked pixels (descent negative)
  bool mWarnedFull = false;
};

}  // namespace eng::gfx
