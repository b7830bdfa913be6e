#pragma once
// The daily reward: once per calendar day, 10000 coins (the level-3 team comes with the team draw).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}

namespace gs {

class DailyPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Button> mClaimButton;

  void ShowPanel();
  void HidePanel();
  bool isShowing() const;
  void OnClickClaim();

 private:
  std::vector<int> teamid{106, 206, 306, 406, 506, 606, 706};
};

}  // namespace gs
