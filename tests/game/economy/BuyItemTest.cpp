// The main panel's buy items, pressed through their buttons on the real main screen: the price
// on the button is the price charged, coins, counter and goods reach the file in one write, and
// every refusal costs nothing.
#include <gtest/gtest.h>

#include "game/battle/RobotTeam.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

struct BuyItems : ::testing::Test {
  EconomyWorld w;
  void SetUp() override { ASSERT_TRUE(w.ready()); }
};

TEST_F(BuyItems, TeamPriceShownIsChargedAndOneWriteHoldsCoinsCounterAndTeam) {
  w.SetCoins(5000);
  MainPanelVideoItem& item = w.teamItem();
  const int rule = ConfigManager::mInstance->GetGetTeamMoneyPrice(BattleTable::mInstance->GetStageMoney());
  ASSERT_GT(rule, 0);
  ASSERT_EQ(w.Shown(item), std::to_string(rule));
  const int count = account::GetInt("Account.BugTeamNumber", -1);
  const int free_cells = w.grid().GetEmptyGrid();
  const uint64_t writes = w.Writes();
  const int spends = w.Sent("SpendMoney");

  ASSERT_TRUE(w.TapBuy(item));
  EXPECT_EQ(w.Writes(), writes + 1);
  EXPECT_EQ(w.Saved("Account.Money"), std::to_string(5000 - rule));
  EXPECT_EQ(w.Saved("Account.BugTeamNumber"), std::to_string(count + 1));
  EXPECT_EQ(w.Saved("Account.RobotTeamGrid"), w.grid().GetRobotTeamGridString());
  EXPECT_EQ(w.grid().GetEmptyGrid(), free_cells - 1);
  EXPECT_EQ(w.Sent("SpendMoney"), spends + 1);
  EXPECT_NE(w.LastInfo("SpendMoney").find(";Where:Draw;Count:" + std::to_string(rule)), std::string::npos);

  // The card shows the drawn team, hidden on the board until it is claimed.
  ASSERT_TRUE(w.card().isShowing());
  RobotTeam* team = w.card().mGetTeam.Get();
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->mTeamID % 100, 1);
  EXPECT_FALSE(team->gameObject()->activeSelf());
  EXPECT_EQ(w.card().mWhere, "Draw");
  ASSERT_TRUE(w.ClaimCard());
  EXPECT_TRUE(team->gameObject()->activeSelf());
  EXPECT_NE(w.LastInfo("GetRobot").find(";Where:Draw;Robot:" + std::to_string(team->mTeamID)),
            std::string::npos);
  // The next draw costs more, and the button says so.
  EXPECT_GT(std::stoi(w.Shown(item)), rule);
}

TEST_F(BuyItems, CellPriceShownIsChargedAndOneWriteHoldsCoinsCounterAndCell) {
  w.SetCoins(5000);
  MainPanelVideoItem& item = w.cellItem();
  const int price = std::stoi(w.Shown(item));
  ASSERT_GT(price, 0);
  const size_t unlocked = w.grid().mUnLockGrid.size();
  const uint64_t writes = w.Writes();

  ASSERT_TRUE(w.TapBuy(item));
  EXPECT_EQ(w.Writes(), writes + 1);
  EXPECT_EQ(w.Saved("Account.Money"), std::to_string(5000 - price));
  EXPECT_EQ(w.Saved("Account.BugGridNumber"), "1");
  ASSERT_EQ(w.grid().mUnLockGrid.size(), unlocked + 1);
  // The first cell of the configured order, appended to the nine starting ones.
  const int first = ConfigManager::mInstance->mUnitUnLockOrder.front();
  EXPECT_EQ(w.grid().mUnLockGrid.back(), first);
  EXPECT_EQ(w.Saved("Account.UnLockGrid"), "103,104,105,203,204,205,303,304,305," + std::to_string(first));
  EXPECT_TRUE(w.grid().FindGrid(first)->mIsUnlock);
  EXPECT_NE(w.LastInfo("SpendMoney").find(";Where:UnlockGrid;Count:" + std::to_string(price)),
            std::string::npos);
  EXPECT_FALSE(w.card().isShowing());
}

struct CoinsCase {
  MainPanelVideoItemType item;
  int offset;         // coins = shown price + offset
  const char* money;  // or this text, when set
  bool buys;
};

class BuyWithCoins : public BuyItems, public ::testing::WithParamInterface<CoinsCase> {};

// One coin short (or a damaged coin count) greys the button and a press changes nothing; the
// exact price buys and leaves no coin.
TEST_P(BuyWithCoins, BuysOnlyWhatTheCoinsPayFor) {
  const CoinsCase c = GetParam();
  MainPanelVideoItem& item = w.item(c.item);
  const int price = std::stoi(w.Shown(item));
  if (c.money) {
    account::Set("Account.Money", c.money);
    w.main().UpdatePanelInfo();
  } else {
    w.SetCoins(price + c.offset);
  }
  EXPECT_EQ(w.Shown(item), std::to_string(price));
  EXPECT_TRUE((c.buys ? item.mBuySprite : item.mGraySprite).IsShownBy(item.mBuyButtonImage.Get()));
  const std::string money = account::GetString("Account.Money");
  const uint64_t writes = w.Writes();
  const std::string grid = w.grid().GetRobotTeamGridString();
  const size_t unlocked = w.grid().mUnLockGrid.size();

  ASSERT_TRUE(w.TapBuy(item));  // the grey button still takes the press
  if (c.buys) {
    EXPECT_EQ(w.Coins(), 0);
    EXPECT_EQ(w.Writes(), writes + 1);
    return;
  }
  EXPECT_EQ(account::GetString("Account.Money"), money);
  EXPECT_EQ(w.Writes(), writes);
  EXPECT_EQ(account::GetString("Account.BugTeamNumber"), "0");
  EXPECT_EQ(account::GetString("Account.BugGridNumber"), "0");
  EXPECT_EQ(w.grid().GetRobotTeamGridString(), grid);
  EXPECT_EQ(w.grid().mUnLockGrid.size(), unlocked);
  EXPECT_FALSE(w.card().isShowing());
}

INSTANTIATE_TEST_SUITE_P(Coins, BuyWithCoins,
                         ::testing::Values(CoinsCase{MainPanelVideoItemType::team, -1, nullptr, false},
                                           CoinsCase{MainPanelVideoItemType::team, 0, nullptr, true},
                                           CoinsCase{MainPanelVideoItemType::team, 0, "-70", false},
                                           CoinsCase{MainPanelVideoItemType::grid, -1, nullptr, false},
                                           CoinsCase{MainPanelVideoItemType::grid, 0, nullptr, true},
                                           CoinsCase{MainPanelVideoItemType::grid, 0, "lots", false}));

TEST_F(BuyItems, FullBoardSellsNoTeamButStillACell) {
  account::Set("Account.RobotTeamGrid",
               "101:103,201:104,301:105,101:203,201:204,301:205,101:303,201:304,301:305,");
  ASSERT_TRUE(w.Rebuild());
  ASSERT_TRUE(w.grid().IsGridFull());
  w.SetCoins(100000);
  MainPanelVideoItem& team = w.teamItem();
  EXPECT_TRUE(team.mNoMoreGridButton->activeSelf());
  EXPECT_FALSE(team.isOnSale());
  EXPECT_FALSE(w.TapBuy(team));  // the sold-out sign stands in the button's place
  // The sign replaces the price rather than lying over it.
  EXPECT_FALSE(team.mPriceText->gameObject()->activeInHierarchy());
  EXPECT_FALSE(team.mFreeButton->activeInHierarchy());
  // Pressed by other means (the tutorial presses it in code), it still takes nothing.
  const uint64_t writes = w.Writes();
  team.OnClickBuyButton();
  EXPECT_EQ(w.Coins(), 100000);
  EXPECT_EQ(w.Writes(), writes);
  EXPECT_FALSE(w.card().isShowing());

  ASSERT_TRUE(w.TapBuy(w.cellItem()));
  EXPECT_FALSE(w.grid().IsGridFull());
  EXPECT_TRUE(team.isOnSale());  // the panel refreshed after the purchase
}

TEST_F(BuyItems, AllCellsUnlockedSellsNoCell) {
  std::string all = "103,104,105,203,204,205,303,304,305";
  for (int id : ConfigManager::mInstance->mUnitUnLockOrder) all += "," + std::to_string(id);
  account::Set("Account.UnLockGrid", all);
  ASSERT_TRUE(w.Rebuild());
  w.SetCoins(100000);
  MainPanelVideoItem& cell = w.cellItem();
  EXPECT_TRUE(cell.mNoMoreGridButton->activeSelf());
  EXPECT_FALSE(w.TapBuy(cell));
  EXPECT_FALSE(cell.GetAGrid(false));
  EXPECT_EQ(w.Coins(), 100000);
  EXPECT_EQ(account::GetString("Account.BugGridNumber"), "0");
}

}  // namespace
}  // namespace gs::test
