/*
 * Loads a TrueType font and turns UTF-8 text into line widths and textured quads. Load maps or
 * reads the file, sets up stb_truetype on its bytes and stores the vertical metrics. Measure and
 * Layout both take their widths from Lines, which needs only Metrics; Layout also calls GetGlyph,
 * which bakes a distance field into the atlas on first use. Lengths stay in baked pixels until
 * multiplied by pixelSize / kBakeEm. Measuring and drawing both fill the glyph cache, with no
 * lock.
 */
#include "engine/render/Font.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace eng::gfx {

namespace {
constexpr uint8_t kOnEdge = 128;
// The value falls from 128 at the edge to 0 across the padding: 128 / 6 is about 21.3 per baked
// pixel.
constexpr float kDistScale = 128.0f / static_cast<float>(Font::kSdfPadding);  // atlas value per baked pixel
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

char32_t NextCodePoint(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  // pos must be below s.size(); the callers' loops ensure this, as the index is not checked here.
  const uint8_t b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // pos + extra is the index of the last byte needed: a three-byte lead at index 4 needs index 6,
  // so a size of 6 is too short.
  if (pos + static_cast<size_t>(extra) >= s.size()) {  // cut off at the end
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const uint8_t b = byte(pos + static_cast<size_t>(i));
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
      // start of its own: E2 41 42 gives U+FFFD, then A and B.
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // These forms have well-formed bytes and show only in the decoded value: C0 AF gives 0x2F, below
  // the two-byte minimum of 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

// Holds the font's bytes and stb_truetype's view of them. info points into those bytes, so the
// mapping or the vector has to live as long as the font is used.
struct Font::Impl {
  // The font file mapped read-only: text is measured from a few of its tables, so most of its
  // pages are never read in (it is most of a megabyte). Where it cannot be mapped it is read.
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  void* mapped = nullptr;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};

  ~Impl() {
    if (mapped) munmap(mapped, size);
  }
  bool Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A directory or an empty file skips this block, yet Open still returns true; size stays 0 and
    // Load then reports that it is not a TrueType font.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < (off_t{1} << 30)) {
      size = static_cast<size_t>(st.st_size);
      mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (mapped == MAP_FAILED) {
        mapped = nullptr;
        data.resize(size);
        size_t got = 0;
        // read may return fewer bytes than asked for, hence the loop. If it stops early, the data
        // is dropped and size becomes 0, so half a font is not parsed.
        while (got < size) {
          const ssize_t n = read(fd, data.data() + got, size - got);
          if (n <= 0) break;
          got += static_cast<size_t>(n);
        }
        if (got != size) data.clear();
        size = data.size();
      }
      bytes = mapped ? static_cast<const unsigned char*>(mapped) : data.data();
    }
    // A mapping stays valid after its descriptor is closed.
    close(fd);
    return true;
  }
};

Font::Font() : mImpl(std::make_unique<Impl>()), mAtlas(1024, 1024, 1) {}
Font::~Font() = default;

// With these constants this is 48 * 21.33 / 255, about 4.02, so an outline of 0.05 em spans about
// 0.2 atlas units.
float Font::SdfUnitsPerEm() { return static_cast<float>(kBakeEm) * kDistScale / 255.0f; }

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::unique_ptr<Font> font(new Font());
  if (!font->mImpl->Open(path)) {
    if (error) *error = "cannot open font file '" + path + "'";
    return nullptr;
  }
  const Impl& file = *font->mImpl;
  // stb_truetype is given no length, so files under 12 bytes, including the size 0 left by a
  // failed read, are turned away before it looks at them.
  const int offset = file.size >= 12 ? stbtt_GetFontOffsetForIndex(file.bytes, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->mImpl->info, file.bytes, offset)) {
    if (error) *error = "'" + path + "' is not a TrueType font";
    return nullptr;
  }
  auto& info = font->mImpl->info;
  font->mScale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(kBakeEm));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  font->mAscent = static_cast<float>(ascent) * font->mScale;
  font->mDescent = static_cast<float>(descent) * font->mScale;
  font->mLineGap = static_cast<float>(gap) * font->mScale;
  return font;
}

// Looks up or creates the cache entry with index and advance only. The reference stays valid as
// the map grows, because unordered_map does not move its elements on a rehash. Characters the font
// lacks get glyph index 0 and are cached too.
Font::Glyph& Font::Metrics(char32_t cp) {
  auto it = mGlyphs.find(cp);
  if (it != mGlyphs.end()) return it->second;
  Glyph g;
  g.index = stbtt_FindGlyphIndex(&mImpl->info, static_cast<int>(cp));
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&mImpl->info, g.index, &advance, &lsb);
  g.advance = static_cast<float>(advance) * mScale;
  return mGlyphs.emplace(cp, g).first->second;
}

const Font::Glyph& Font::GetGlyph(char32_t cp) {
  Glyph& g = Metrics(cp);
  if (g.baked) return g;
  // Set before baking, so a blank such as the space, or a glyph that found no room, is not tried
  // again on each draw.
  g.baked = true;
  auto& info = mImpl->info;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&info, mScale, g.index, kSdfPadding, kOnEdge, kDistScale, &w, &h, &xoff, &yoff);
  if (sdf) {
    if (auto rect = mAtlas.Allocate(w, h)) {
      mAtlas.Write(*rect, sdf);
      g.rect = *rect;
      g.visible = true;
      g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    } else if (!mWarnedFull) {
      mWarnedFull = true;
      spdlog::warn("glyph atlas full; further new characters are not drawn");
    }
    // Write has copied the pixels by now, so the field is freed whether or not it found room.
    stbtt_FreeSDF(sdf, nullptr);
  }
  return g;
}

float Font::Kern(int a, int b) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&mImpl->info, a, b)) * mScale;
}

// Returns at least one line, even for empty text, so lines.size() - 1 in the callers cannot wrap.
// The text views point into utf8 and last only as long as it does.
std::vector<Font::Line> Font::Lines(std::string_view utf8) {
  std::vector<Line> lines;
  size_t start = 0;
  while (true) {
    const size_t end = utf8.find('\n', start);
    const std::string_view text =
        utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    float width = 0;
    int prev = -1;
    for (size_t pos = 0; pos < text.size();) {
      const char32_t cp = NextCodePoint(text, pos);
      // Control characters add no width and leave prev alone. Layout has to skip the same ones, or
      // its alignment would disagree with these widths.
      if (cp < 0x20) continue;
      const Glyph& g = Metrics(cp);  // widths from the font's metrics: nothing baked to measure
      if (prev >= 0) width += Kern(prev, g.index);
      width += g.advance;
      prev = g.index;
    }
    lines.push_back({text, width});
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

glm::vec2 Font::Measure(std::string_view utf8, float pixelSize) {
  // Written as a negation so that NaN is rejected along with zero and negative sizes.
  if (!(pixelSize > 0)) return {0, 0};
  const float k = pixelSize / static_cast<float>(kBakeEm);
  float width = 0;
  const auto lines = Lines(utf8);
  for (const auto& l : lines) width = std::max(width, l.width);
  const float lineHeight = mAscent - mDescent + mLineGap;
  // The line gap counts only between lines: ascent 40, descent -10 and gap 5 give 50 + 55 = 105
  // baked pixels for two lines, or 52.5 at pixel size 24.
  const float height = (mAscent - mDescent) + lineHeight * static_cast<float>(lines.size() - 1);
  return glm::vec2(width, height) * k;
}

void Font::Layout(std::string_view utf8, glm::vec2 position, float pixelSize, TextAlign align,
                  std::vector<GlyphQuad>& out) {
  if (!(pixelSize > 0)) return;
  const float k = pixelSize / static_cast<float>(kBakeEm);
  const auto lines = Lines(utf8);
  const float lineHeight = (mAscent - mDescent + mLineGap) * k;
  const float boxHeight = (mAscent - mDescent) * k + lineHeight * static_cast<float>(lines.size() - 1);
  // The enum's value is read as row * 3 + column: 5 gives column 2 and row 1, right and middle.
  // Each step then shifts the text by half its width or height.
  const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(align) / 3;     // 0 top, 1 middle, 2 bottom
  const float top = position.y - boxHeight * 0.5f * static_cast<float>(row);
  const float atlasW = static_cast<float>(mAtlas.width()), atlasH = static_cast<float>(mAtlas.height());
  for (size_t i = 0; i < lines.size(); ++i) {
    const float width = lines[i].width * k;
    float penX = position.x - width * 0.5f * static_cast<float>(column);
    const float baseline = top + mAscent * k + lineHeight * static_cast<float>(i);
    int prev = -1;
    const std::string_view text = lines[i].text;
    for (size_t pos = 0; pos < text.size();) {
      const char32_t cp = NextCodePoint(text, pos);
      if (cp < 0x20) continue;
      const Glyph& g = GetGlyph(cp);
      if (prev >= 0) penX += Kern(prev, g.index) * k;
      prev = g.index;
      if (g.visible) {
        // offset.y is measured from the baseline with y pointing down, so it is negative for a
        // bitmap that starts above the baseline.
        const glm::vec2 p0{penX + g.offset.x * k, baseline + g.offset.y * k};
        const glm::vec2 size{static_cast<float>(g.rect.w) * k, static_cast<float>(g.rect.h) * k};
        out.push_back({p0,
                       p0 + size,
                       {static_cast<float>(g.rect.x) / atlasW, static_cast<float>(g.rect.y) / atlasH},
                       {static_cast<float>(g.rect.x + g.rect.w) / atlasW,
                        static_cast<float>(g.rect.y + g.rect.h) / atlasH}});
      }
      // Outside the visible test, so spaces and glyphs without a bitmap still move the pen.
      penX += g.advance * k;
    }
  }
}

}  // namespace eng::gfx
