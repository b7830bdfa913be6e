#pragma once
// Small components scene objects carry for simple behaviour without code of their own.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace gs {

// Removes its object after a delay.
class DestorySelf : public eng::Component {
 public:
  float mDelayTime = 5;
  void Update() override;
};

// Keeps its object across scene loads.
class DonotDestory : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  void Awake() override;
};

// Mirrors the colour (alpha included) of another image, so it fades with it.
class ImageFadeWithTarget : public eng::Component {
 public:
  eng::Ref<eng::Image> mImage;
  eng::Ref<eng::Image> mTargetImage;
  void Update() override;
};

// Keeps its forward axis on a fixed world point.
class LookAtSomeWhere : public eng::Component {
 public:
  eng::Vec3 mLookAt{1000, 0, 1000};
  void Update() override;
};

// Spins an object by a constant Euler speed (degrees per second).
class RotateSelf : public eng::Component {
 public:
  eng::Ref<eng::Transform> mTransform;
  eng::Vec3 mSpeed{0, 0, 0};
  void Update() override;

 private:
  eng::Ref<eng::Transform> mTurned;  // the object mAngles belong to
  eng::Vec3 mAngles{0};
  eng::Quat mLastRotation{1, 0, 0, 0};
};

// Draws nothing but receives pointer hits: blocks touches or widens a button's hit area.
class NoDrawingRayCast : public eng::Graphic {
 public:
  NoDrawingRayCast() { SetDrawsNothing(true); }
};

}  // namespace gs
