/*
 * Defines the clock record Time reads, with the values in force until something writes them.
 */
#pragma once
// Engine-internal: the clock state behind Time.
#include "engine/core/Time.h"

namespace eng {

struct Time::State {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  // Totals are double, so small steps added to a large sum are not lost.
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  int targetFrameRate = 30;
  bool vSync = false;
  bool inFixedStep = false;
};

}  // namespace eng
