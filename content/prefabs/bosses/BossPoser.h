#pragma once
// Poses a boss figure's limbs from the state its animator is in: each state may carry rotation
// curves (euler degrees over the clip's time) for named limbs ("arm_l", "tail", "leg_a", …; every
// descendant with that name turns alike). Limbs the current state leaves alone ease back to their
// rest pose. The animator itself moves the whole body (lunges, slams, the fall); this adds the
// arms, legs and tails on top, so one animator state drives the full figure.
//
// For champions built on the unit figure the baked figure clips do the limbs instead: entering an
// attack state plays "attack", walking plays "walk".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Animator;
class MeshAnimPlayer;
class Transform;
}  // namespace eng

namespace gs::content {

struct LimbTrack {
  std::string mLimb;
  eng::Vec3Curve mRotation;  // euler degrees, keyed in seconds of the state's clip
};
// Limb tracks by state name.
using LimbClips = std::map<std::string, std::vector<LimbTrack>>;

class BossPoser : public eng::Component {
 public:
  eng::Ref<eng::Animator> mAnimator;
  std::shared_ptr<const LimbClips> mClips;
  eng::Ref<eng::MeshAnimPlayer> mFigurePlayer;  // champions: mirror states onto the figure clips
  float mEaseRate = 14;                         // 1/s, toward the pose of the moment

  // Finds the limbs named by mClips under this object; their current rotation is their rest.
  void Bind();
  void LateUpdate() override;

  int boundLimbCount() const { return static_cast<int>(mLimbs.size()); }

 private:
  struct Limb {
    std::string name;
    eng::Ref<eng::Transform> transform;
    eng::Quat rest{1, 0, 0, 0};
  };
  std::vector<Limb> mLimbs;
  std::string mLastState;
};

}  // namespace gs::content
