// The new team card: one reroll for a video that keeps the stars and the cell, a claim that
// reveals the team where it stands, also when it came onto a full board.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "game/services/AdManager.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

struct TeamCard : ::testing::Test {
  EconomyWorld w{3};
  void SetUp() override { ASSERT_TRUE(w.ready()); }
  // A watched video: the ad network pays the latest request.
  static void WatchVideo() {
    ASSERT_TRUE(AdManager::mInstance->videoPlaySuccess);
    AdManager::mInstance->videoPlaySuccess();
  }
};

struct RerollCase {
  int team;
  int card_type;
};

class Reroll : public TeamCard, public ::testing::WithParamInterface<RerollCase> {};

TEST_P(Reroll, OnceOnlyKeepingStarsAndCell) {
  const RerollCase c = GetParam();
  RobotTeamManager::mInstance->mUnlockTeam = {101, 201, 301, 401, 501, 601, 701};
  RobotTeam* team = w.grid().AddRobotTeamToGridFroce(c.team);
  ASSERT_NE(team, nullptr);
  const int cell = w.grid().FindGridOf(team)->mGridID;
  w.card().mWhere = "ShopVideo";
  w.card().GetTeam(team, true);
  w.world().Frames(1);
  ASSERT_TRUE(w.card().mReRollButton->activeSelf());
  EXPECT_EQ(w.card().cardType(), c.card_type);
  // No video is ready yet: the offer is shown greyed, and the card can be claimed all the same.
  EXPECT_FALSE(w.card().mVideoButton->interactable());

  w.card().OnClickReroll();
  WatchVideo();
  RobotTeam* rerolled = w.card().mGetTeam.Get();
  ASSERT_NE(rerolled, nullptr);
  EXPECT_NE(rerolled, team);
  const int id = rerolled->mTeamID;
  EXPECT_EQ(id % 100, c.team % 100);
  EXPECT_EQ(w.grid().FindGridOf(rerolled)->mGridID, cell);
  EXPECT_EQ(w.card().mTeamLevelText->text(), "LEVLE " + std::to_string(c.team % 100));
  EXPECT_EQ(w.card().cardType(), c.card_type);
  w.world().Frames(1);
  EXPECT_FALSE(w.card().mReRollButton->activeSelf());

  // A second reroll, and a late payment of the first video, change nothing.
  w.card().OnClickReroll();
  WatchVideo();
  EXPECT_EQ(w.card().mGetTeam.Get(), rerolled);

  ASSERT_TRUE(w.ClaimCard());
  EXPECT_TRUE(rerolled->gameObject()->activeSelf());
  EXPECT_TRUE(rerolled->mIsGetOrFuse);
  EXPECT_NE(w.LastInfo("GetRobot").find(";Where:ShopVideo;Robot:" + std::to_string(id)), std::string::npos);
  const std::string entry = std::to_string(id) + ":" + std::to_string(cell) + ",";
  EXPECT_NE(w.Saved("Account.RobotTeamGrid").find(entry), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stars, Reroll, ::testing::Values(RerollCase{101, 0}, RerollCase{303, 2}));

TEST_F(TeamCard, FreeDrawOnAFullBoardIsPlacedAndClaimed) {
  account::Set("Account.RobotTeamGrid",
               "101:103,201:104,301:105,101:203,201:204,301:205,101:303,201:304,301:305,");
  ASSERT_TRUE(w.Rebuild());
  ASSERT_TRUE(w.grid().IsGridFull());
  const size_t unlocked = w.grid().mUnLockGrid.size();
  // A free team (the video offer of the team item): the board makes room for it.
  RobotTeam* team = w.teamItem().GetATeam(true);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(w.grid().mUnLockGrid.size(), unlocked + 1);
  ASSERT_TRUE(w.card().isShowing());
  EXPECT_FALSE(team->gameObject()->activeSelf());
  EXPECT_FALSE(w.main().gameObject()->activeSelf());
  ASSERT_TRUE(w.ClaimCard());
  EXPECT_TRUE(team->gameObject()->activeSelf());
  EXPECT_TRUE(w.main().gameObject()->activeSelf());
  EXPECT_EQ(w.Saved("Account.BugTeamNumber"), "1");
  EXPECT_EQ(w.Saved("Account.Money"), std::to_string(w.Coins()));
  EXPECT_EQ(w.Saved("Account.RobotTeamGrid"), w.grid().GetRobotTeamGridString());
}

}  // namespace
}  // namespace gs::test
