#include "content/prefabs/ui/TeamPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/prefabs/panels/CardLook.h"
#include "engine/render/RenderSystem.h"
#include "game/core/TeamId.h"

namespace gs::content {

namespace {

constexpr int kSize = 128;

// Signed distance to a rounded box centred at c with half size h and corner radius r.
float RoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
  const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Disc(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// Coverage of a shape from its distance, a pixel-wide soft edge (p in -1..1 units).
float Cover(float d) { return std::clamp(0.5f - d * kSize * 0.5f, 0.0f, 1.0f); }

glm::vec4 Over(glm::vec4 under, glm::vec3 colour, float cover) {
  const float a = cover + under.a * (1 - cover);
  if (a <= 0) return glm::vec4(0);
  const glm::vec3 rgb = (colour * cover + glm::vec3(under) * under.a * (1 - cover)) / a;
  return {rgb, a};
}

std::vector<uint8_t> DrawRobotHead(const eng::Color& kind) {
  const glm::vec3 base(kind.r, kind.g, kind.b);
  const glm::vec3 rim = base * 0.6f, metal(0.86f, 0.88f, 0.92f), dark(0.12f, 0.13f, 0.17f);
  std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const glm::vec2 p((x + 0.5f) / kSize * 2 - 1, 1 - (y + 0.5f) / kSize * 2);
      glm::vec4 c(0);
      c = Over(c, rim, Cover(Disc(p, {0, 0}, 0.97f)));
      c = Over(c, base, Cover(Disc(p, {0, 0}, 0.88f)));
      c = Over(c, metal, Cover(Disc(p, {0, 0.62f}, 0.09f)));                        // antenna tip
      c = Over(c, metal, Cover(RoundedBox(p, {0, 0.48f}, {0.03f, 0.12f}, 0.02f)));  // antenna
      c = Over(c, metal, Cover(RoundedBox(p, {0, 0.02f}, {0.5f, 0.4f}, 0.14f)));    // head
      c = Over(c, dark, Cover(RoundedBox(p, {0, 0.08f}, {0.38f, 0.14f}, 0.1f)));    // visor
      for (float ex : {-0.18f, 0.18f}) c = Over(c, base + 0.3f, Cover(Disc(p, {ex, 0.08f}, 0.075f)));
      c = Over(c, dark, Cover(RoundedBox(p, {0, -0.22f}, {0.2f, 0.035f}, 0.03f)));  // mouth grille
      uint8_t* px = &rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
      for (int i = 0; i < 4; ++i)
        px[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
    }
  return rgba;
}

std::vector<uint8_t> ToBytes(const std::vector<glm::vec4>& pixels) {
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i)
    for (int k = 0; k < 4; ++k)
      rgba[i * 4 + static_cast<size_t>(k)] =
          static_cast<uint8_t>(std::lround(std::clamp(pixels[i][k], 0.0f, 1.0f) * 255));
  return rgba;
}

template <class Paint>
std::vector<uint8_t> Draw(Paint paint) {
  std::vector<glm::vec4> pixels(static_cast<size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] =
          paint(glm::vec2((x + 0.5f) / kSize * 2 - 1, 1 - (y + 0.5f) / kSize * 2));
  return ToBytes(pixels);
}

// The chart's entry plate: a dark panel with a gold rim.
glm::vec4 EntryPlate(glm::vec2 p) {
  glm::vec4 c(0);
  c = Over(c, {0.95f, 0.78f, 0.25f}, Cover(RoundedBox(p, {0, 0}, {0.98f, 0.98f}, 0.3f)));
  c = Over(c, {0.13f, 0.18f, 0.34f}, Cover(RoundedBox(p, {0, 0}, {0.9f, 0.9f}, 0.24f)));
  return c;
}

// The second chapter: a flag on a hill.
glm::vec4 ChapterFlag(glm::vec2 p) {
  glm::vec4 c(0);
  c = Over(c, {0.25f, 0.62f, 0.3f}, Cover(Disc(p, {0, 0}, 0.95f)));
  c = Over(c, {0.2f, 0.45f, 0.22f}, Cover(Disc(p, {0, -1.15f}, 0.85f)));
  c = Over(c, {0.86f, 0.88f, 0.92f}, Cover(RoundedBox(p, {-0.2f, 0.05f}, {0.04f, 0.55f}, 0.02f)));
  c = Over(c, {0.95f, 0.3f, 0.22f}, Cover(RoundedBox(p, {0.14f, 0.38f}, {0.32f, 0.2f}, 0.04f)));
  c = Over(c, {1.0f, 1.0f, 1.0f}, Cover(Disc(p, {0.14f, 0.38f}, 0.08f)));
  return c;
}

}  // namespace

void EnsureChartPictures() {
  eng::RenderSystem* render = eng::RenderSystem::Instance();
  if (!render || render->PictureSize(kChartEntryPicture).x > 0) return;
  render->RegisterPicture(kChartEntryPicture, kSize, kSize, Draw(EntryPlate));
  render->RegisterPicture(kChapterPicture, kSize, kSize, Draw(ChapterFlag));
}

std::string TeamPictureName(int team_id) { return "team_kind_" + std::to_string(team_id::Kind(team_id)); }

void EnsureTeamPictures() {
  eng::RenderSystem* render = eng::RenderSystem::Instance();
  if (!render || render->PictureSize(TeamPictureName(101)).x > 0) return;
  for (int kind = 1; kind <= team_id::kKindCount; ++kind) {
    const std::vector<uint8_t> rgba = DrawRobotHead(panels::KindColor(kind));
    render->RegisterPicture(TeamPictureName(kind * 100 + 1), kSize, kSize, rgba);
  }
}

}  // namespace gs::content
