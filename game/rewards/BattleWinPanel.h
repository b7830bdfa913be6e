#pragma once
// The win panel: records the won level, unlocks team kinds the new level reaches, pays the battle
// score through the x1/x2/x3 roller and leads back to the main screen.
#include "game/rewards/BattleResultPanel.h"

namespace gs {

class BattleWinPanel : public BattleResultPanel {
 public:
  void ShowUp();
  // The roller has finished: next button and video offer appear.
  void RollFinish();
  void OnClickNext();

 protected:
  const char* VideoWhere() const override { return "WinX3"; }
};

}  // namespace gs
