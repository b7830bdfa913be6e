/*
 * Checks the static helpers behind the arrow's result, with no world or arrow object needed. One
 * folds a 0 to 360 angle into a signed one, one grades an angle against a list of limits, and one
 * turns a grade into its banner text.
 */
#include <gtest/gtest.h>

#include "game/battle/BattleArrow.h"

using gs::ArrowResult;
using gs::BattleArrow;

namespace {
// The shipped limits (common table line 5): good < 45, great < 30, awesome < 18, perfect < 8.
const std::vector<float> kLimits{45, 30, 18, 8};

struct GradeCase {
  float angle;
  ArrowResult grade;
};
}  // namespace

TEST(BattleArrowGrade, StrictLimitsFirstMatchWins) {
  // Values sit on both sides of each limit: 8 fails 8 < 8 but passes 8 < 18, so it is awesome. The
  // sign is ignored, so -8 grades like 8.
  const GradeCase cases[] = {
      {0, ArrowResult::perfect},      {7.99f, ArrowResult::perfect}, {8, ArrowResult::awesome},
      {17.99f, ArrowResult::awesome}, {18, ArrowResult::great},      {29.99f, ArrowResult::great},
      {30, ArrowResult::good},        {44.99f, ArrowResult::good},   {45, ArrowResult::ooops},
      {179, ArrowResult::ooops},      {-8, ArrowResult::awesome},    {-7.5f, ArrowResult::perfect},
      {-45, ArrowResult::ooops},
  };
  for (const GradeCase& c : cases)
    EXPECT_EQ(BattleArrow::Grade(c.angle, kLimits), c.grade) << "angle " << c.angle;
}

TEST(BattleArrowGrade, MissingLimitsNeverGrade) {
  EXPECT_EQ(BattleArrow::Grade(0, {}), ArrowResult::ooops);
  // With two limits the best grade on offer is the second, even for a dead-centre 0.
  EXPECT_EQ(BattleArrow::Grade(0, {45, 30}), ArrowResult::great);
}

TEST(BattleArrowGrade, LocalAngleFoldsIntoSignedRange) {
  EXPECT_FLOAT_EQ(BattleArrow::SignedAngle(350), -10);
  // Only angles above 180 fold: 350 becomes 350 - 360 = -10, while 180 keeps its sign.
  EXPECT_FLOAT_EQ(BattleArrow::SignedAngle(180), 180);
  EXPECT_FLOAT_EQ(BattleArrow::SignedAngle(10), 10);
  EXPECT_FLOAT_EQ(BattleArrow::SignedAngle(360), 0);
}

TEST(BattleArrowGrade, EveryGradeHasItsBannerAndAnythingElseIsPerfect) {
  const std::pair<int, const char*> cases[] = {{0, "Ooops !"}, {1, "Good"},    {2, "Great"},   {3, "Awesome"},
                                               {4, "Perfect"}, {9, "Perfect"}, {-1, "Perfect"}};
  for (const auto& [grade, text] : cases)
    EXPECT_STREQ(BattleArrow::ResultText(static_cast<ArrowResult>(grade)), text) << grade;
}
