#pragma once
// Frame pacing a scene may hold (nothing in the game creates it): frames at `Rate` per second on
// the wall clock, slept for and then waited out to the moment, and the physics stepped by hand, two
// fixed steps for every one of the game's.
#include "engine/anim/Routine.h"
#include "engine/core/Component.h"

namespace gs {

class ForceRenderRate : public eng::Component {
 public:
  float Rate = 50;  // frames per second

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  double nextFrameTime() const { return mNextFrameTime; }

 private:
  eng::Routine WaitForNextFrame();
  double mNextFrameTime = 0;
};

}  // namespace gs
