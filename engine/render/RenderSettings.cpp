/*
 * Keeps the sky, light, fog and filter settings in one State shared by the whole process; the
 * setters check and write it, and ApplyTo copies the scene's part into a frame's parameters.
 * Numbers that are not finite are ignored. Changes raise a version counter that callers can
 * compare to notice them, except for the filter time, which moves without it.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

namespace eng {
namespace {

struct State {
  Color sky{0.55f, 0.78f, 0.95f, 1};
  Color ambient{0.45f, 0.48f, 0.55f, 1};
  Color light{0.75f, 0.72f, 0.66f, 1};
  Vec3 lightDirection = glm::normalize(Vec3(0.35f, -0.85f, 0.4f));
  Color fog{0.55f, 0.78f, 0.95f, 1};
  float fogStart = 0;
  float fogEnd = 0;
  gfx::Filter filters = gfx::Filter::None;
  float filterTime = 0;
  uint64_t version = 1;
};

// Built on the first call, so the settings also work from other static initialisers.
State& S() {
  static State s;
  return s;
}

bool Finite(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// `slot` is a reference into the shared State. Setting an equal colour leaves the version alone.
void SetColor(Color& slot, const Color& c) {
  if (!Finite(c) || slot == c) return;
  slot = c;
  ++S().version;
}

constexpr float kFilterTimeWrap = 3600;

}  // namespace

const Color& RenderSettings::skyColor() { return S().sky; }
void RenderSettings::SetSkyColor(const Color& c) { SetColor(S().sky, c); }
const Color& RenderSettings::ambientColor() { return S().ambient; }
void RenderSettings::SetAmbientColor(const Color& c) { SetColor(S().ambient, c); }
const Color& RenderSettings::lightColor() { return S().light; }
void RenderSettings::SetLightColor(const Color& c) { SetColor(S().light, c); }
const Vec3& RenderSettings::lightDirection() { return S().lightDirection; }

void RenderSettings::SetLightDirection(const Vec3& d) {
  const float len = glm::length(d);
  // Too short a vector has no usable direction, so the previous one stays.
  if (!std::isfinite(len) || len < 1e-6f) return;
  S().lightDirection = d / len;
  ++S().version;
}

const Color& RenderSettings::fogColor() { return S().fog; }
void RenderSettings::SetFogColor(const Color& c) { SetColor(S().fog, c); }
float RenderSettings::fogStart() { return S().fogStart; }
float RenderSettings::fogEnd() { return S().fogEnd; }

void RenderSettings::SetFogRange(float start, float end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  S().fogStart = start;
  S().fogEnd = end;
  ++S().version;
}

gfx::Filter RenderSettings::filters() { return S().filters; }

void RenderSettings::SetFilters(gfx::Filter filters) {
  if (S().filters == filters) return;
  S().filters = filters;
  ++S().version;
}

void RenderSettings::SetFilter(gfx::Filter filter, bool on) {
  const uint32_t bits = static_cast<uint32_t>(S().filters), f = static_cast<uint32_t>(filter);
  // With filters 5, turning off 1 gives 5 & ~1 = 4. SetFilters then raises the version only if the
  // bits changed.
  SetFilters(static_cast<gfx::Filter>(on ? bits | f : bits & ~f));
}

float RenderSettings::filterTime() { return S().filterTime; }

void RenderSettings::SetFilterTime(float seconds) {
  // Wrapping keeps the float small enough for fine steps: 3599.5 advanced by 1 becomes 0.5.
  if (std::isfinite(seconds)) S().filterTime = std::fmod(std::fabs(seconds), kFilterTimeWrap);
}

void RenderSettings::AdvanceFilterTime(float dt) {
  if (std::isfinite(dt) && dt > 0) SetFilterTime(S().filterTime + dt);
}

uint64_t RenderSettings::version() { return S().version; }

// The filters and their time are not copied here; they have to be read separately.
void RenderSettings::ApplyTo(gfx::FrameParams& params) {
  const State& s = S();
  params.clearColour = s.sky.ToVec4();
  params.lightDirection = s.lightDirection;
  params.lightColour = {s.light.r, s.light.g, s.light.b};
  params.ambient = {s.ambient.r, s.ambient.g, s.ambient.b};
  params.fogColour = {s.fog.r, s.fog.g, s.fog.b};
  params.fogStart = s.fogStart;
  params.fogEnd = s.fogEnd;
}

void RenderSettings::ResetToDefaults() {
  // Taken before the reset, since State{} puts the version back to 1 and a caller comparing
  // versions could miss the change.
  const uint64_t next = S().version + 1;
  S() = State{};
  S().version = next;
}

}  // namespace eng
