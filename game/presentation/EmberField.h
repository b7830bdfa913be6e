#pragma once
// Glowing embers rising over the battlefield: a fixed pool of small unlit boxes, built once, that
// drift up through a box of air, sway, shrink and start again at the bottom. Hidden with its
// object; Play and Stop start and end the drift (stopped embers are hidden).
//
// The drift is a pure function of each ember's index and rebirth count, so it never draws from
// eng::Random and never changes the fight's random sequence.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
}

namespace gs {

class EmberField : public eng::Component {
 public:
  int mCount = 48;
  eng::Vec3 mCenter{0, 0, 4};  // bottom centre of the box the embers rise through, world
  eng::Vec3 mSize{26, 9, 34};  // metres
  float mRiseSpeed = 1.1f;     // metres per second, on average
  float mSway = 0.6f;          // metres of side drift
  float mEmberSize = 0.16f;    // metres at the bottom
  eng::Color mColor{1.0f, 0.55f, 0.12f, 1};
  eng::Color mColorHot{1.0f, 0.85f, 0.35f, 1};

  void Play();
  void Stop();
  bool isPlaying() const { return mPlaying; }
  // Embers currently shown.
  int visibleCount() const;

  void Awake() override;
  void Update() override;

 private:
  struct Ember {
    eng::Ref<eng::Transform> transform;
    uint32_t birth = 0;  // rebirth count: picks the next start point
    float height = 0;    // metres above the bottom
    float speed = 1;
    eng::Vec3 start{0};
    float phase = 0;
  };
  void Reborn(Ember& e, uint32_t index, bool anywhere_in_height);
  void Place(const Ember& e) const;

  std::vector<Ember> mEmbers;
  bool mPlaying = false;
  float mTime = 0;
};

}  // namespace gs
