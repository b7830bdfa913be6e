#pragma once
// The win panel of a boss level from level 50 on. It records the win and leads back to the main
// screen; the two-wheel team roller and its reroll come with the roller's art.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace gs {

class BattleWinBossPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Animator> mAnimator;
  eng::Ref<eng::GameObject> mButtonNext;
  eng::Ref<eng::GameObject> mButtonVideo;
  bool mIsHasVideo = false;

  void ShowUp();
  void OnClickNext();
  bool isShowing() const;
};

}  // namespace gs
