// Every sixth team drawn after account level 80 is a lucky draw of a higher level; the five pips
// and the glow tell the player when the next one is due. Draws through the buy button, seeded.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/RobotTeam.h"
#include "game/core/BattleTable.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

struct LuckCase {
  int level;
  bool lucky;  // whether the 6th and 12th draws are lifted
};

class LuckyDraw : public ::testing::TestWithParam<LuckCase> {
 protected:
  EconomyWorld w{7};
  int ShownPips() {
    int n = 0;
    for (const auto& pip : w.teamItem().mCardNum)
      if (pip && pip->activeSelf()) ++n;
    return n;
  }
  bool Glows() { return w.teamItem().mButtonLight->activeSelf(); }
};

TEST_P(LuckyDraw, EverySixthTeamIsLiftedAfterLevel80) {
  const LuckCase c = GetParam();
  ASSERT_TRUE(w.ready());
  account::SetInt("Account.Level", c.level);
  account::SetInt("Account.Chapter01Level", c.level);
  account::SetInt("Account.BugTeamNumber", 5);  // the next draw is the sixth
  ASSERT_TRUE(w.Rebuild());
  ASSERT_EQ(BattleTable::mInstance->mLevel, c.level);
  w.SetCoins(10000000);
  EXPECT_EQ(ShownPips(), 5);
  EXPECT_TRUE(Glows());

  // Draws 6 to 12 fill the seven free cells.
  std::vector<int> levels;
  for (int draw = 6; draw <= 12; ++draw) {
    ASSERT_TRUE(w.TapBuy(w.teamItem())) << draw;
    ASSERT_TRUE(w.card().isShowing()) << draw;
    levels.push_back(w.card().mGetTeam->mTeamID % 100);
    ASSERT_TRUE(w.ClaimCard()) << draw;
    if (draw == 6) {
      EXPECT_EQ(ShownPips(), 0);
      EXPECT_FALSE(Glows());
    }
    if (draw == 7) {
      EXPECT_EQ(ShownPips(), 1);
    }
  }
  EXPECT_EQ(account::GetInt("Account.BugTeamNumber", 0), 12);
  for (size_t i = 0; i < levels.size(); ++i) {
    const bool sixth = i == 0 || i == levels.size() - 1;
    if (c.lucky && sixth) {
      EXPECT_GE(levels[i], 2) << "draw " << i + 6;
      EXPECT_LE(levels[i], 4) << "draw " << i + 6;
    } else {
      EXPECT_EQ(levels[i], 1) << "draw " << i + 6;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LuckyDraw, ::testing::Values(LuckCase{85, true}, LuckCase{80, false}));

}  // namespace
}  // namespace gs::test
