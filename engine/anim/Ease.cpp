/*
 * Turns linear progress into eased progress with closed-form curves, and looks curves up by name
 * for content. Evaluation clamps the input and returns both ends before it picks a formula, so the
 * formulas only have to serve the open interval between 0 and 1.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng {
namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted to its own low point and raised. The pieces meet
// at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second, 0.5/2.75 away from its
// low point, gives 0.25 + 0.75 = 1.
float OutBounceCurve(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

constexpr std::array<std::pair<std::string_view, Ease>, 17> kNames{{
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
    {"OutElastic", Ease::OutElastic},
}};

}  // namespace

float EvaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are exact for every curve, so a finished tween lands on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
      return 1 - std::cos(t * kPiF / 2);
    case Ease::OutSine:
      return std::sin(t * kPiF / 2);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(kPiF * t));
    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      // Passes 1 before settling: at t = 0.5, u is -0.5 and the result is 1 + 0.25 * 0.35079,
      // about 1.088.
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      const float u = 2 * t;
      // Both halves give 0.5 at t = 0.5, where u = 1 and v = -1, so the curve has no jump.
      if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
      const float v = u - 2;
      return 0.5f * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2);
    }
    case Ease::InBounce:
      return 1 - OutBounceCurve(1 - t);
    case Ease::OutBounce:
      return OutBounceCurve(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1 - OutBounceCurve(1 - 2 * t)) : 0.5f * (1 + OutBounceCurve(2 * t - 1));
    case Ease::OutElastic: {
      constexpr float period = 0.3f;
      // The decaying sine has not quite died out at t = 1, where it would give about 1.0005; the
      // early return above makes the end exact.
      return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPiF) / period) + 1;
    }
  }
  // Reached only by a value outside the enum, which is treated as linear.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& [n, e] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace eng
