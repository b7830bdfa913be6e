#pragma once
// Easing curves for tweens: progress t in 0..1 maps to eased progress, 0 at t = 0 and 1 at t = 1.
// Back curves overshoot (eased values slightly outside 0..1), the rest stay inside.
#include <functional>
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  OutElastic,
};

// Eased progress; t is clamped to 0..1 first.
float EvaluateEase(Ease ease, float t);
// "OutQuad" → Ease::OutQuad; none for an unknown name (content files name their eases).
std::optional<Ease> EaseFromName(std::string_view name);

// A custom curve: same contract as the built-in ones.
using EaseFunction = std::function<float(float)>;

}  // namespace eng
