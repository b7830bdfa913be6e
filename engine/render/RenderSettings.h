#pragma once
// The look of the 3D scene this frame: sky, sun, ambient light, fog and the full-screen weather
// filters. Plain static state: stage and weather code set it, the render system reads it once per
// frame (ApplyTo fills the frame's lighting fields). Colours are linear RGB 0..1; directions are
// world space, the way the light travels. Bad values (non-finite, zero direction) are ignored.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class RenderSettings {
 public:
  static const Color& skyColor();  // the clear colour behind everything
  static void SetSkyColor(const Color& c);
  static const Color& ambientColor();  // added to every lit surface
  static void SetAmbientColor(const Color& c);
  static const Color& lightColor();
  static void SetLightColor(const Color& c);
  static const Vec3& lightDirection();  // unit length
  static void SetLightDirection(const Vec3& d);

  // Linear fog by view distance (world units); end <= start means no fog.
  static const Color& fogColor();
  static void SetFogColor(const Color& c);
  static float fogStart();
  static float fogEnd();
  static void SetFogRange(float start, float end);
  static bool fogEnabled() { return fogEnd() > fogStart(); }

  // Active weather filters, combined flags.
  static gfx::Filter filters();
  static void SetFilters(gfx::Filter filters);
  static void SetFilter(gfx::Filter filter, bool on);
  static bool IsFilterOn(gfx::Filter filter) { return gfx::HasFilter(filters(), filter); }
  // Seconds the filters animate by; wraps after an hour so shaders keep their float precision.
  static float filterTime();
  static void SetFilterTime(float seconds);
  static void AdvanceFilterTime(float dt);

  // Bumped on every change (filter time excluded): lets a renderer skip unchanged state.
  static uint64_t version();

  // Copies sky, light, ambient and fog into a frame's parameters (view and projection untouched).
  static void ApplyTo(gfx::FrameParams& params);
  // The engine's defaults: a clear daylight look, no fog, no filters.
  static void ResetToDefaults();
};

}  // namespace eng
