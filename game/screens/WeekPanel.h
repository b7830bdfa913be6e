#pragma once
// Offers the weekly six-star soldier when more than seven days have passed since the last one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}

namespace gs {

class WeekPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Button> mClaimButton;

  void ShowPanel();
  void HidePanel();
  bool isShowing() const;
  void OnClickClaim();
};

}  // namespace gs
