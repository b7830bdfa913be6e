#pragma once
// The lose panel: counts the loss streak, still pays the battle score through the roller, and
// leads back to the main screen (where a perfect-start video may then be offered).
#include "game/rewards/BattleResultPanel.h"

namespace gs {

class BattleLosePanel : public BattleResultPanel {
 public:
  // From this account level leaving the panel offers a perfect start for the next battle.
  static constexpr int kPerfectOfferLevel = 40;

  void ShowUp();
  void RollFinish();
  void OnClickNext();

 protected:
  const char* VideoWhere() const override { return "LoseX3"; }
};

}  // namespace gs
