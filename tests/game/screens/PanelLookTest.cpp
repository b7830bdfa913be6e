// What the main screen's toggles and the team card say, on the real main screen.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/screens/MainPanel.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

// Assumes a fresh world starts with the toggle on. One tap must change the flag, the caption and
// the face colour together, and the battle started afterwards must run at the scale left by that
// tap.
TEST(PanelLook, TheSpeedToggleSaysItsStateAndTheBattleRunsAtIt) {
  EconomyWorld w;
  ASSERT_TRUE(w.ready());
  MainPanel& main = w.main();
  eng::Text& label = *main.m2XSpeedText;
  eng::Image& face = *main.m2XSpeedImage;
  EXPECT_TRUE(main.mIs2XSpeed);
  EXPECT_EQ(label.text(), "x2");
  EXPECT_EQ(face.color(), main.mSpeedOnColor);
  ASSERT_TRUE(w.Tap(main.m2XSpeed.Get()));
  EXPECT_FALSE(main.mIs2XSpeed);
  EXPECT_EQ(label.text(), "x1");
  EXPECT_EQ(face.color(), main.mSpeedOffColor);
  ASSERT_TRUE(w.Tap(main.mStartButton.Get()));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

// Stars past the fifth are red.
class CardStars : public ::testing::TestWithParam<int> {};

// Star i, counted from 0, is active only when i is below the team's star count. With 6 stars,
// indices 0 to 4 take mStarColor, index 5 takes mRedStarColor and index 6 stays hidden.
TEST_P(CardStars, TheCardShowsAsManyStarsAsTheTeamHas) {
  struct {
    int star;
  } c{GetParam()};
  EconomyWorld w;
  ASSERT_TRUE(w.ready());
  GetTeamPanel& card = w.card();
  card.GetTeam(1, c.star, false);
  w.world().Seconds(2);
  ASSERT_TRUE(card.isShowing());
  // The loop runs over the strip's own size, so a strip shorter than seven would let the
  // seven-star case pass with stars missing.
  ASSERT_GE(card.mStarStrip.size(), 7u);
  for (size_t i = 0; i < card.mStarStrip.size(); ++i) {
    eng::Image& star = *card.mStarStrip[i];
    const bool shown = static_cast<int>(i) < c.star;
    EXPECT_EQ(star.gameObject()->activeInHierarchy(), shown) << c.star << " " << i;
    if (shown) {
      EXPECT_EQ(star.color(), static_cast<int>(i) >= 5 ? card.mRedStarColor : card.mStarColor) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CardStars, ::testing::Values(1, 3, 5, 6, 7));

}  // namespace
}  // namespace gs::test
