/*
 * Picks the bot's next purchase on the main screen from the state of the screen, the board and the
 * account. ChooseShopButton first rules out moments when the shop cannot be used, then lets the
 * number of free cells decide between a cell and a team, and only then asks whether the coins
 * cover that one item. Nothing is kept between calls: coins, prices and free cells are read anew.
 */
#include "app/AutoplayShop.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainPanelVideoItem.h"

namespace gs::app {

namespace {

MainPanelVideoItem* Item(const MainPanel& panel, MainPanelVideoItemType type) {
  for (const auto& ref : panel.mMainPanelVideoItemList)
    if (MainPanelVideoItem* item = ref.Get(); item && item->mMainPanelVideoItemType == type) return item;
  return nullptr;
}

// The item's buy button when the coins pay for its shown price and it is on sale.
eng::Button* Affordable(MainPanelVideoItem* item, int coins) {
  // A price equal to the coins still passes: 100 coins buy an item at 100, not one at 101.
  if (!item || !item->isOnSale() || item->mPrice <= 0 || item->mPrice > coins) return nullptr;
  eng::GameObject* buy = item->mBuyButton.Get();
  if (!buy || !buy->activeInHierarchy()) return nullptr;
  return buy->GetComponent<eng::Button>();
}

}  // namespace

bool ShopBusy() {
  const MainUI* ui = MainUI::mInstance;
  const GetTeamPanel* card = ui ? ui->mGetTeamPanel.Get() : nullptr;
  return card && card->isShowing();
}

eng::Button* ChooseShopButton() {
  const MainUI* ui = MainUI::mInstance;
  const MainPanel* panel = ui ? ui->mMainPanel.Get() : nullptr;
  const RobotGridManager* grid = RobotGridManager::mInstance;
  if (!panel || !grid || !panel->gameObject()->activeInHierarchy() ||
      !grid->gameObject()->activeInHierarchy() || ShopBusy())
    return nullptr;
  const int coins = account::GetInt(key::kMoney, 0);
  MainPanelVideoItem* team = Item(*panel, MainPanelVideoItemType::team);
  MainPanelVideoItem* cell = Item(*panel, MainPanelVideoItemType::grid);
  const bool cells_for_sale = cell && cell->isOnSale();
  const int free_cells = grid->GetEmptyGrid();
  // A cell the coins cannot cover gives null here, with no fall back to a team, so the coins are
  // left to grow.
  if (free_cells <= 1 && cells_for_sale) return Affordable(cell, coins);
  // With no cells on sale, the last free cell may take a team; a full board then gets no button.
  if (free_cells >= 2 || (free_cells == 1 && !cells_for_sale)) return Affordable(team, coins);
  return nullptr;
}

}  // namespace gs::app
