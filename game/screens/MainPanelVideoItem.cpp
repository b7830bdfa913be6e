/*
 * Sells either a team draw or a grid cell, for coins or for a reward video. UpdateItemInfo stores
 * the price and picks the face: sold out, buy or free video. The buy click and a finished video
 * both lead to GetATeam or GetAGrid, which change coins and counter before the placement or unlock
 * so that one save holds them all, and put the old values back when nothing was handed out. A
 * purchase needs the stored price to match the current one, so a refresh must come first.
 */
#include "game/screens/MainPanelVideoItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/core/StringManager.h"
#include "game/presentation/CameraManager.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/rewards/MainUIHub.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/MainPanel.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"

namespace gs {

namespace {

constexpr const char* kMoney = key::kMoney;
constexpr const char* kBugTeamNumber = key::kBugTeamNumber;
constexpr const char* kBugGridNumber = key::kBugGridNumber;

void SetShown(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.Get()) g->SetActive(on);
}

// A damaged or negative coin count reads as no coins: nothing is bought with it.
int Coins() { return std::max(0, account::GetInt(kMoney, 0)); }
// The same floor for the counters, which keeps the remainder in DrawCardCount from going negative.
int Count(const char* key) { return std::max(0, account::GetInt(key, 0)); }

int BattleLevel() { return BattleTable::mInstance ? BattleTable::mInstance->mLevel : 1; }

// True after at least one loss when the arrow result is one of the three good ones: a ground for
// offering a video. Without a battle table there is none.
bool GoodArrowAfterALoss() {
  const BattleTable* table = BattleTable::mInstance;
  if (!table || table->mLoseCount <= 0) return false;
  return table->mArrowResult == ArrowResult::great || table->mArrowResult == ArrowResult::awesome ||
         table->mArrowResult == ArrowResult::perfect;
}

bool FreeTeamCoolDownOver() {
  const AdManager* ads = AdManager::mInstance;
  const ConfigManager* cfg = ConfigManager::mInstance;
  if (!ads) return false;
  // Without a configuration the wait is one hour. A free draw in GetATeam restarts it; a free cell
  // in GetAGrid does not.
  const double cd = cfg ? cfg->mAdCDInSecond : 3600.0;
  const std::chrono::duration<double> since = eng::Clock::Now() - ads->mLastFreeVideoTime;
  return since.count() >= cd;
}

// Whether the configured unlock order still holds a cell that is locked.
bool HasCellToUnlock(const RobotGridManager& grid) {
  const ConfigManager* cfg = ConfigManager::mInstance;
  if (!cfg) return false;
  // With an order of 4, 5, 6 and cells 4 and 5 unlocked, 6 is not found and the answer is true. An
  // empty order gives false.
  for (int id : cfg->mUnitUnLockOrder)
    if (std::find(grid.mUnLockGrid.begin(), grid.mUnLockGrid.end(), id) == grid.mUnLockGrid.end())
      return true;
  return false;
}

void SpendMoneyReport(const char* where, int price) {
  telemetry::Send("SpendMoney",
                  fmt::format("{};Where:{};Count:{}", NetMsgManager::GetStandaMsg(), where, price));
}

}  // namespace

MainPanel* MainPanelVideoItem::Panel() const {
  // The item's own reference wins; the hub's main panel is the fallback.
  if (MainPanel* p = mMainPanel.Get()) return p;
  return MainUIHub::Current() ? MainUIHub::Current()->mMainPanel.Get() : nullptr;
}

void MainPanelVideoItem::RefreshPanel() {
  // Goes through the panel where possible, because a purchase changes the coins that the other
  // items' faces depend on too.
  if (MainPanel* p = Panel())
    p->UpdatePanelInfo();
  else
    UpdateItemInfo();
}

int MainPanelVideoItem::CurrentPrice() const {
  const ConfigManager* cfg = ConfigManager::mInstance;
  // Zero stands for no price: UpdateItemInfo then shows the item as sold out, and both purchases
  // refuse it.
  if (!cfg) return 0;
  const int stage_money = BattleTable::mInstance ? BattleTable::mInstance->GetStageMoney() : 100;
  return isTeamItem() ? cfg->GetGetTeamMoneyPrice(stage_money) : cfg->GetGetGridMoneyPrice(stage_money);
}

bool MainPanelVideoItem::SoldOut() const {
  const RobotGridManager* grid = RobotGridManager::mInstance;
  if (!grid) return true;
  if (isTeamItem()) return grid->IsGridFull();
  // The count has to exceed kMaxUnlockedCells before this limit ends the sale; a count equal to it
  // still sells while the order holds a locked cell.
  return static_cast<int>(grid->mUnLockGrid.size()) > kMaxUnlockedCells || !HasCellToUnlock(*grid);
}

bool MainPanelVideoItem::isOnSale() const {
  // Reads the answer off the sign, so it is only as fresh as the last UpdateItemInfo. An item
  // without a sign is on sale.
  const eng::GameObject* sign = mNoMoreGridButton.Get();
  return !(sign && sign->activeSelf());
}

void MainPanelVideoItem::UpdateItemInfo() {
  // Done before the sold-out return, so the card row is updated on a full board as well.
  if (isTeamItem()) DrawCardCount();
  const int price = CurrentPrice();
  // No price (no rules loaded) is never shown: the item is then sold out.
  if (SoldOut() || price <= 0) {
    // The sign takes the buttons' place: no price is left showing under it.
    SetShown(mNoMoreGridButton, true);
    SetShown(mBuyButton, false);
    SetShown(mFreeButton, false);
    return;
  }
  SetShown(mNoMoreGridButton, false);

  // This stored value is what a purchase charges, after checking it against a newly computed
  // price.
  mPrice = price;
  if (eng::Text* t = mPriceText.Get()) t->SetText(std::to_string(mPrice));
  const int coins = Coins();
  const bool video = AdManager::VideoReady(AdManager::AdPurpose::For_WhatEver);
  SetShown(mBuyButton, true);
  SetShown(mFreeButton, false);

  MainPanel* panel = Panel();
  const int videos_taken = panel ? panel->mMainPanelItemVideoCount : 0;
  bool offer = false;
  // A video is considered only from level 3, with one ready to play and too few coins for the
  // price.
  if (BattleLevel() > 2 && video && coins < mPrice) {
    if (isTeamItem()) {
      // With one video taken since the last battle start a second is still offered, with two no
      // more. Either the wait is over or a well-timed start was lost.
      offer = videos_taken <= 1 && (FreeTeamCoolDownOver() || GoodArrowAfterALoss());
    } else {
      const RobotGridManager* grid = RobotGridManager::mInstance;
      // A cell asks for more: a loss despite a good arrow and a full board, but the offer holds
      // until three videos are taken.
      offer = GoodArrowAfterALoss() && grid && grid->IsGridFull() && videos_taken <= 2;
    }
  }
  if (offer) {
    SetShown(mBuyButton, false);
    // Noted for the battle start report, which clears it again.
    if (panel) panel->mIsFreeShow = true;
    SetShown(mFreeButton, true);
  }
  (coins < mPrice ? mGraySprite : mBuySprite).ApplyTo(mBuyButtonImage.Get());
}

void MainPanelVideoItem::DrawCardCount() {
  // The position within the current round of draws. A remainder of 2 lights entries 1 and 2; entry
  // 0 is never touched. A remainder of 0 starts the row afresh with every card and the light off.
  const int n = Count(kBugTeamNumber) % kLuckyDrawEvery;
  if (n == 0) {
    SetShown(mButtonLight, false);
    for (size_t i = 1; i < mCardNum.size(); ++i) SetShown(mCardNum[i], false);
    return;
  }
  for (size_t i = 1; i < mCardNum.size() && static_cast<int>(i) <= n; ++i) SetShown(mCardNum[i], true);
  // One draw short of a full round: the next one can be lucky, since DrawTeamId tests the raised
  // count.
  if (n == kLuckyDrawEvery - 1) SetShown(mButtonLight, true);
}

void MainPanelVideoItem::OnClickBuyButton() {
  if (!mMoneyEnough) return;
  if (isTeamItem())
    GetATeam(false);
  else
    GetAGrid(false);
  // Runs after a refusal too, which replaces a stale price on the button before the next tap.
  RefreshPanel();
}

void MainPanelVideoItem::OnClickFreeButton() {
  AdManager* ads = AdManager::mInstance;
  if (!ads) return;
  attribution::SetVideoWhere(isTeamItem() ? "MainUIFreeDraw" : "MainUIFreeGrid");
  eng::Ref<MainPanelVideoItem> self(this);
  ads->ShowRewardVideo(
      AdManager::AdPurpose::For_WhatEver,
      [self] {
        if (MainPanelVideoItem* item = self.Get()) item->OnVideoPlaySuccess();
      },
      [self] {
        if (MainPanelVideoItem* item = self.Get()) item->OnVideoPlayFailed();
      },
      [self] {
        if (MainPanelVideoItem* item = self.Get()) item->OnVideoPlayClose();
      });
}

void MainPanelVideoItem::OnVideoPlaySuccess() {
  SetShown(mBuyButton, true);
  SetShown(mFreeButton, false);
  if (isTeamItem())
    GetATeam(true);
  else
    GetAGrid(true);
  // Counted before the refresh, because UpdateItemInfo reads it to decide on the next offer.
  if (MainPanel* p = Panel()) p->mMainPanelItemVideoCount += 1;
  RefreshPanel();
}

void MainPanelVideoItem::OnVideoPlayFailed() {
  SetShown(mBuyButton, true);
  SetShown(mFreeButton, false);
}

void MainPanelVideoItem::OnVideoPlayClose() {
  eng::Time::SetVSync(false);
  eng::Time::SetTargetFrameRate(30);
}

int MainPanelVideoItem::DrawTeamId(int draw_count) {
  const RobotTeamManager* teams = RobotTeamManager::mInstance;
  int id = teams ? teams->GetUnlockRobotTeam() : 101;
  // The lucky draw needs a stored level above kLuckyDrawLevel; at that level itself the plain id
  // is returned.
  if (account::GetInt(key::kLevel, 1) > kLuckyDrawLevel) {
    DrawCardCount();
    // The count already includes this draw, so in a round of 5 the draws 5 and 10 would be lucky.
    // The drawn id is then passed through the configuration to get its replacement.
    if (draw_count > 0 && draw_count % kLuckyDrawEvery == 0)
      if (const ConfigManager* cfg = ConfigManager::mInstance) id = cfg->GetLuckCrad(id);
  }
  return id;
}

RobotTeam* MainPanelVideoItem::GetATeam(bool is_free) {
  RobotGridManager* grid = RobotGridManager::mInstance;
  if (!grid) return nullptr;
  const int coins = Coins();
  const int price = mPrice;
  // A free draw skips these checks, the full board included, and depends on the placement result
  // below.
  if (!is_free) {
    // The price charged is the one on the button; a stale one is refreshed instead of charged.
    if (price <= 0 || coins < price || price != CurrentPrice() || grid->IsGridFull()) return nullptr;
  }
  // Kept as the stored text, so a rollback restores exactly what was there, even a value that
  // Coins reads as 0.
  const std::string old_coins = account::GetString(kMoney, "0");
  const int count = Count(kBugTeamNumber) + 1;

  // Coins, counter and the team go to the save together: the placement writes the account.
  if (!is_free) account::AddCoins(-price);
  // Free draws count as well. The counter must be stored before DrawTeamId, whose card row reads
  // it back from the account.
  account::SetInt(kBugTeamNumber, count);
  if (is_free) {
    // Restarts the wait that FreeTeamCoolDownOver measures.
    if (AdManager* ads = AdManager::mInstance) ads->mLastFreeVideoTime = eng::Clock::Now();
    account::Set(key::kLastFreeVideoDate, StringManager::getDateString());
  }
  const int id = DrawTeamId(count);
  GetTeamPanel* card = MainUIHub::Current() ? MainUIHub::Current()->mGetTeamPanel.Get() : nullptr;
  if (card) card->mWhere = "Draw";
  RobotTeam* team = grid->AddRobotTeamToGridFroce(id);
  if (!team) {
    // Nothing to hand out: the draw did not happen.
    account::Set(kMoney, old_coins);
    account::SetInt(kBugTeamNumber, count - 1);
    // No placement succeeded to save the account, so the restored values are saved here.
    account::Save();
    if (isTeamItem()) DrawCardCount();
    return nullptr;
  }
  // Reported only once the team exists, and only when coins were paid.
  if (!is_free) SpendMoneyReport("Draw", price);
  if (card) card->GetTeam(team, true);
  return team;
}

bool MainPanelVideoItem::GetAGrid(bool is_free) {
  RobotGridManager* grid = RobotGridManager::mInstance;
  if (!grid || !HasCellToUnlock(*grid)) return false;
  const int coins = Coins();
  const int price = mPrice;
  if (!is_free && (price <= 0 || coins < price || price != CurrentPrice())) return false;
  // The size before the unlock is the measure of success: if it is unchanged afterwards, no cell
  // was opened and the coins and counter are put back.
  const size_t unlocked = grid->mUnLockGrid.size();
  const std::string old_coins = account::GetString(kMoney, "0");
  const int count = Count(kBugGridNumber) + 1;

  if (!is_free) account::AddCoins(-price);
  account::SetInt(kBugGridNumber, count);
  // The unlock writes Account.UnLockGrid and saves the account: coins, counter and cell at once.
  grid->UnLockAGrid("Buy");
  if (grid->mUnLockGrid.size() == unlocked) {
    account::Set(kMoney, old_coins);
    account::SetInt(kBugGridNumber, count - 1);
    return false;
  }
  if (!is_free) SpendMoneyReport("UnlockGrid", price);
  // The set of open cells has grown, so the camera's ready target is updated to follow it.
  if (CameraManager* camera = CameraManager::mInstance) camera->UpdateCameraReadyTarget();
  return true;
}

}  // namespace gs
