#pragma once
// The real game from start-up to the main screen (GameScenario), with the first start's weekly
// card claimed and the tutorial and the daily reward put away. Helpers read the account file on
// disk and count its writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/core/DataManager.h"
#include "game/core/StringManager.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/screens/MainPanelVideoItem.h"
#include "game/services/NetMsgManager.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {

class EconomyWorld : public GameScenario {
 public:
  explicit EconomyWorld(uint64_t seed = 1, const std::filesystem::path& disk = {}) {
    Seed(seed).DataFrom(disk);
    if (!Start()) return;
    PutTutorialAway();
    if (DailyPanel* daily = ui().mDailyPanel.Get()) daily->HidePanel();
    account::Set("Account.ClaimTime", StringManager::getDateDayString());  // no daily reward today
    mReady = ClaimCard() && RunUntil([this] { return main().gameObject()->activeInHierarchy(); }, 3);
  }

  bool ready() const { return mReady; }
  MainPanel& main() { return *ui().mMainPanel; }
  GetTeamPanel& card() { return *ui().mGetTeamPanel; }
  RobotGridManager& grid() { return *RobotGridManager::mInstance; }
  MainPanelVideoItem& item(MainPanelVideoItemType type) {
    for (const auto& ref : main().mMainPanelVideoItemList)
      if (ref && ref->mMainPanelVideoItemType == type) return *ref.Get();
    throw std::runtime_error("no buy item of that type");
  }
  MainPanelVideoItem& teamItem() { return item(MainPanelVideoItemType::team); }
  MainPanelVideoItem& cellItem() { return item(MainPanelVideoItemType::grid); }

  bool TapBuy(MainPanelVideoItem& item) { return Tap(item.mBuyButton.Get()); }

  // The way back from a battle: the next battle is built from the account and the main screen
  // refreshed, as after every battle.
  bool Rebuild() {
    ui().NextBattle(-1);
    world().Frames(1);
    return RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5);
  }

  void SetCoins(int coins) {
    account::SetInt("Account.Money", coins);
    main().UpdatePanelInfo();
  }
  int Coins() { return account::GetInt("Account.Money", 0); }
  static std::string Shown(const MainPanelVideoItem& item) { return item.mPriceText->text(); }

  // A value of the account file as it is on disk ("Account.Money").
  static std::string Saved(const std::string& key) { return GameScenario::Saved(key).value_or("<absent>"); }
  static uint64_t Writes() { return DataManager::mInstance->lastSaveStatus().mWrites; }
  static int Sent(const std::string& reason) { return NetMsgManager::mInstance->CountSent(reason); }
  static std::string LastInfo(const std::string& reason) {
    const auto& log = NetMsgManager::mInstance->mSentLog;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      if (it->mReason == reason) return it->mInfo;
    return "";
  }

 private:
  bool mReady = false;
};

}  // namespace gs::test
