#pragma once
// Asks once, after the win at level 8, for a rating. For now it only opens and closes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}

namespace gs {

class RateGamePanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Button> mBackButton;
  int mStar = 5;

  void ShowRateGame();
  void OnClickBack();
  bool isShowing() const;
};

}  // namespace gs
