#pragma once
// Frame time as the game sees it. Headless runs use a fixed virtual frame step, so a run with
// the same seed and inputs is repeatable bit for bit; windowed runs use the wall clock.
#include <cstdint>

namespace eng {

class Time {
 public:
  static float deltaTime();  // scaled, capped by maximumDeltaTime
  static float unscaledDeltaTime();
  static float fixedDeltaTime();  // 0.02 s by default
  static void SetFixedDeltaTime(float dt);
  static float time();  // scaled seconds since start
  static float unscaledTime();
  static double realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float maximumDeltaTime();
  static int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);  // -1: unlimited
  static bool vSync();
  static void SetVSync(bool on);
  static bool inFixedStep();
  // Waits until realtimeSinceStartup would read `realtime` (sleeping until `sleep_margin` seconds
  // before it, then busily); at once on the headless virtual clock.
  static void WaitUntilRealtime(double realtime, double sleep_margin = 0.01);

 private:
  friend class Engine;
  struct State;
  static State& state();
};

}  // namespace eng
