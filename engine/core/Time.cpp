/*
 * Gives game code read access to one shared clock record and lets it change the step, scale, frame
 * rate and vsync settings. Nothing here advances the clock; waiting is passed on to the engine.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/TimeState.h"

namespace eng {

Time::State& Time::state() {
  static State s;
  return s;
}

// Inside a fixed step this reports the fixed step, so the same movement code works in both kinds
// of update.
float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
  // Zero, negative and NaN steps are ignored and the old value stays.
  if (dt > 0) state().fixedDeltaTime = dt;
}
// Kept as double and narrowed here: near 262144 s a float moves in steps of 1/32 s.
float Time::time() { return static_cast<float>(state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::realtimeSinceStartup() { return state().realtime; }
float Time::timeScale() { return state().timeScale; }
// Negative scales become 0, so scaled time cannot be asked to run backwards.
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
int64_t Time::frameCount() { return state().frameCount; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }
bool Time::vSync() { return state().vSync; }
void Time::SetVSync(bool on) { state().vSync = on; }
bool Time::inFixedStep() { return state().inFixedStep; }
void Time::WaitUntilRealtime(double realtime, double sleep_margin) {
  if (Engine* engine = Engine::Instance()) engine->WaitUntilRealtime(realtime, sleep_margin);
}

}  // namespace eng
