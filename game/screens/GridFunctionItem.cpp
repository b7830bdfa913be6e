#include "game/screens/GridFunctionItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/rewards/MainUIHub.h"
#include "game/roster/RobotGrid.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/services/NetMsgManager.h"

namespace gs {

bool GridFunctionItem::CheckReleaseOnUI(RobotTeam* team, const eng::Vec3& screen_position) {
  eng::RectTransform* rect = mRect.Get();
  if (!team || !rect || !gameObject()->activeInHierarchy()) return false;
  if (!rect->ContainsScreenPoint({screen_position.x, screen_position.y})) return false;
  OnReleaseOnItem(team);
  return true;
}

int GridFunctionItem::RecyclePayout() {
  const ConfigManager* cfg = ConfigManager::mInstance;
  const BattleTable* table = BattleTable::mInstance;
  if (!cfg || !table) return 0;
  const int price = cfg->GetGetTeamMoneyPrice(table->GetStageMoney());
  return price > 0 ? price / 2 : 0;
}

void GridFunctionItem::OnReleaseOnItem(RobotTeam* team) {
  RobotGridManager* grid = RobotGridManager::mInstance;
  RobotGrid* cell = grid ? grid->FindGridOf(team) : nullptr;
  // A team that is not on the board is not the player's to sell.
  if (!team || !cell) return;
  const int pay = RecyclePayout();
  account::AddCoins(pay);
  telemetry::Send("GetMoney", NetMsgManager::GetStandaMsg() + ";Where:Trash;Count:" + std::to_string(pay));
  eng::Destroy(team->gameObject());
  cell->mRobotTeam.Reset();
  // One write holds the coins and the board: a stop in between can neither pay twice nor lose
  // a team without paying.
  grid->SaveGridRobotTeam();
  if (MainUIHub* ui = MainUIHub::Current())
    if (MainPanel* main = ui->mMainPanel.Get()) main->UpdatePanelInfo();
}

}  // namespace gs
