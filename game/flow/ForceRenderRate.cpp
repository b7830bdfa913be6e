#include "game/flow/ForceRenderRate.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace gs {

void ForceRenderRate::Start() {
  eng::Time::SetVSync(false);
  eng::Time::SetTargetFrameRate(9999);
  mNextFrameTime = eng::Time::realtimeSinceStartup();
  eng::Physics::SetAutoSimulation(false);
  StartRoutine(WaitForNextFrame());
}

eng::Routine ForceRenderRate::WaitForNextFrame() {
  for (;;) {
    co_await eng::EndOfFrame();
    // A rate of zero or less (or not a number) paces nothing rather than waiting for ever.
    if (!(Rate > 0) || !std::isfinite(Rate)) continue;
    mNextFrameTime += 1.0 / Rate;
    eng::Time::WaitUntilRealtime(mNextFrameTime, 0.01);
  }
}

void ForceRenderRate::FixedUpdate() {
  eng::Physics::Simulate(eng::Time::fixedDeltaTime());
  eng::Physics::Simulate(eng::Time::fixedDeltaTime());
}

// The physics goes back to its own steps once the pacing is gone.
void ForceRenderRate::OnDestroy() { eng::Physics::SetAutoSimulation(true); }

}  // namespace gs
