#pragma once
// The daily reward: once per calendar day, 10000 coins and a level-3 team of an unlocked kind; and
// the one-time compensation claim, a random six-star team.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}

namespace gs {

class DailyPanel : public eng::Component {
 public:
  static constexpr int kCoins = 10000;

  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Button> mClaimButton;
  eng::Ref<eng::Button> mCompensationButton;  // shown until the compensation has been claimed

  void ShowPanel();
  void HidePanel();
  bool isShowing() const;
  void OnClickClaim();
  void OnCompensationClaimClick();
  const std::vector<int>& compensationTeams() const { return teamid; }

 private:
  std::vector<int> teamid{106, 206, 306, 406, 506, 606, 706};
};

}  // namespace gs
