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

// Distance to the segment a-b widened by r (a stick with round ends).
float Stick(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Distance to the triangle a-b-c (negative inside).
float Triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const glm::vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  const glm::vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  const glm::vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
  const glm::vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
  const glm::vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
  const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
  const glm::vec2 d = glm::min(glm::min(glm::vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                        glm::vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                               glm::vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

// A ring of radius R and half thickness t, kept where the angle from +x lies within +-half.
float Arc(glm::vec2 p, glm::vec2 c, float radius, float t, float half) {
  const glm::vec2 q = p - c;
  const float a = std::atan2(q.y, q.x);
  if (std::fabs(a) <= half) return std::fabs(glm::length(q) - radius) - t;
  const glm::vec2 end = c + radius * glm::vec2(std::cos(half), a > 0 ? std::sin(half) : -std::sin(half));
  return glm::length(p - end) - t;
}

constexpr glm::vec3 kMetal(0.88f, 0.90f, 0.94f), kInk(0.10f, 0.11f, 0.15f), kWoodTone(0.62f, 0.40f, 0.20f),
    kGoldTone(1.0f, 0.80f, 0.25f), kGlow(0.85f, 0.65f, 1.0f), kSpark(1.0f, 0.62f, 0.12f);

// Paints a shape with a dark rim so it stays readable on every disc colour.
struct Painter {
  glm::vec4 c{0};
  void Fill(float d, glm::vec3 colour) { c = Over(c, colour, Cover(d)); }
  void Rimmed(float d, glm::vec3 colour, float rim = 0.045f) {
    Fill(d - rim, kInk);
    Fill(d, colour);
  }
};

// A robot head seen from the front: the helmet shape tells the kind apart.
void Head(Painter& g, glm::vec2 p, glm::vec2 at, float s, glm::vec3 visor) {
  g.Rimmed(RoundedBox(p, at, glm::vec2(0.26f, 0.22f) * s, 0.08f * s), kMetal);
  g.Fill(RoundedBox(p, at + glm::vec2(0, 0.03f) * s, glm::vec2(0.19f, 0.065f) * s, 0.05f * s), kInk);
  for (float ex : {-0.09f, 0.09f}) g.Fill(Disc(p, at + glm::vec2(ex, 0.03f) * s, 0.04f * s), visor);
}

// Each kind's icon: its weapon or gear, large, over a small head, on a disc of its colour.
glm::vec4 TeamIcon(int kind, glm::vec2 p) {
  const eng::Color k = panels::KindColor(kind);
  const glm::vec3 base(k.r, k.g, k.b), visor = glm::min(base + 0.35f, glm::vec3(1));
  Painter g;
  g.Fill(Disc(p, {0, 0}, 0.97f), base * 0.55f);
  g.Fill(Disc(p, {0, 0}, 0.88f), base);
  switch (kind) {
    case 2: {  // archer: a drawn bow and an arrow across it
      g.Rimmed(Arc(p, {-0.22f, 0}, 0.58f, 0.06f, 1.15f), kWoodTone);
      g.Rimmed(Stick(p, {0.0f, 0.53f}, {0.0f, -0.53f}, 0.012f), kMetal, 0.02f);
      g.Rimmed(Stick(p, {-0.62f, 0}, {0.45f, 0}, 0.035f), kWoodTone);
      g.Rimmed(Triangle(p, {0.68f, 0}, {0.42f, 0.12f}, {0.42f, -0.12f}), kMetal);
      g.Rimmed(Triangle(p, {-0.5f, 0}, {-0.7f, 0.12f}, {-0.7f, -0.12f}), kGoldTone);
      break;
    }
    case 3: {  // spear: an upright spear beside a pointed helmet
      Head(g, p, {-0.2f, -0.25f}, 1.1f, visor);
      g.Rimmed(Triangle(p, {-0.2f, 0.28f}, {-0.5f, -0.02f}, {0.1f, -0.02f}), kMetal);
      g.Rimmed(Stick(p, {0.42f, -0.75f}, {0.42f, 0.38f}, 0.05f), kWoodTone);
      g.Rimmed(Triangle(p, {0.42f, 0.8f}, {0.27f, 0.36f}, {0.57f, 0.36f}), kMetal);
      break;
    }
    case 4: {  // warrior: a sword behind a shield
      g.Rimmed(std::min(Stick(p, {0.3f, -0.45f}, {-0.55f, 0.72f}, 0.07f),
                        Triangle(p, {-0.66f, 0.86f}, {-0.62f, 0.62f}, {-0.45f, 0.74f})),
               kMetal);
      g.Rimmed(Stick(p, {0.12f, -0.62f}, {0.52f, -0.32f}, 0.055f), kGoldTone);
      g.Rimmed(Stick(p, {0.36f, -0.5f}, {0.55f, -0.76f}, 0.05f), kWoodTone);
      const float shield = std::min(RoundedBox(p, {-0.1f, 0.18f}, {0.4f, 0.26f}, 0.08f),
                                    Triangle(p, {-0.5f, 0.0f}, {0.3f, 0.0f}, {-0.1f, -0.68f}) - 0.02f);
      g.Rimmed(shield, base * 0.65f);
      g.Fill(std::min(shield + 0.09f, 1.0f), base * 0.9f);
      g.Fill(Disc(p, {-0.1f, 0.06f}, 0.12f), kGoldTone);
      break;
    }
    case 5: {  // giant: a broad block head over huge shoulders and two fists
      g.Rimmed(RoundedBox(p, {0, -0.42f}, {0.62f, 0.2f}, 0.12f), kMetal);
      for (float x : {-0.55f, 0.55f}) g.Rimmed(Disc(p, {x, -0.05f}, 0.2f), kMetal);
      Head(g, p, {0, 0.12f}, 1.55f, visor);
      g.Fill(RoundedBox(p, {0, -0.14f}, {0.2f, 0.04f}, 0.02f), kInk);
      break;
    }
    case 6: {  // bomber: a round bomb with a burning fuse
      g.Rimmed(Disc(p, {-0.08f, -0.12f}, 0.5f), kInk * 1.6f);
      g.Fill(Disc(p, {-0.24f, 0.04f}, 0.12f), glm::vec3(0.45f, 0.47f, 0.55f));
      g.Rimmed(RoundedBox(p, {0.22f, 0.38f}, {0.1f, 0.08f}, 0.02f), kMetal);
      g.Rimmed(Stick(p, {0.28f, 0.45f}, {0.45f, 0.62f}, 0.03f), kWoodTone);
      g.Rimmed(Triangle(p, {0.52f, 0.9f}, {0.36f, 0.6f}, {0.68f, 0.6f}), kSpark);
      g.Fill(Disc(p, {0.52f, 0.68f}, 0.06f), glm::vec3(1, 0.95f, 0.6f));
      break;
    }
    case 7: {  // mage: a pointed hat with a star, and a staff with a glowing orb
      Head(g, p, {-0.15f, -0.4f}, 1.0f, visor);
      g.Rimmed(RoundedBox(p, {-0.15f, -0.16f}, {0.42f, 0.05f}, 0.04f), base * 0.6f);
      g.Rimmed(Triangle(p, {-0.05f, 0.72f}, {-0.45f, -0.12f}, {0.15f, -0.12f}), base * 0.6f);
      g.Fill(Disc(p, {-0.15f, 0.12f}, 0.06f), kGoldTone);
      g.Rimmed(Stick(p, {0.52f, -0.78f}, {0.52f, 0.28f}, 0.045f), kWoodTone);
      g.Fill(Disc(p, {0.52f, 0.42f}, 0.24f), kGlow * 0.9f + 0.1f);
      g.Rimmed(Disc(p, {0.52f, 0.42f}, 0.15f), kGlow);
      break;
    }
    default: {  // soldier: a rifle held across, under a round helmet
      Head(g, p, {0, 0.18f}, 1.25f, visor);
      g.Rimmed(std::max(Disc(p, {0, 0.22f}, 0.38f), -(p.y - 0.26f)), glm::vec3(0.35f, 0.45f, 0.3f));
      g.Rimmed(RoundedBox(p, {0.05f, -0.38f}, {0.5f, 0.08f}, 0.03f), kInk * 2.2f);
      g.Rimmed(Stick(p, {0.5f, -0.36f}, {0.8f, -0.36f}, 0.03f), kMetal);
      g.Rimmed(RoundedBox(p, {-0.3f, -0.52f}, {0.08f, 0.14f}, 0.03f), kWoodTone);
      break;
    }
  }
  return g.c;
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

std::vector<uint8_t> DrawTeamIcon(int kind) {
  return Draw([kind](glm::vec2 p) { return TeamIcon(kind, p); });
}

void EnsureChartPictures() {
  eng::RenderSystem* render = eng::RenderSystem::Instance();
  if (!render || render->PictureSize(kChartEntryPicture).x > 0) return;
  render->RegisterPicture(kChartEntryPicture, kSize, kSize, [] { return Draw(EntryPlate); });
  render->RegisterPicture(kChapterPicture, kSize, kSize, [] { return Draw(ChapterFlag); });
}

std::string TeamPictureName(int team_id) { return "team_kind_" + std::to_string(team_id::Kind(team_id)); }

void EnsureTeamPictures() {
  eng::RenderSystem* render = eng::RenderSystem::Instance();
  if (!render || render->PictureSize(TeamPictureName(101)).x > 0) return;
  for (int kind = 1; kind <= team_id::kKindCount; ++kind)
    render->RegisterPicture(TeamPictureName(kind * 100 + 1), kSize, kSize,
                            [kind] { return DrawTeamIcon(kind); });
}

}  // namespace gs::content
