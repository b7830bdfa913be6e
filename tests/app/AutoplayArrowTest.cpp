// The bot's arrow skill through the real start arrow: each skill stops it where it aims.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Autoplay.h"
#include "tests/support/GameScenario.h"
#include "tests/support/SettingsOverride.h"

namespace gs::test {
namespace {

struct SkillCase {
  app::ArrowSkill skill;
  std::set<std::string> grades;  // what every start may be graded
};

TEST(AutoplayArrow, EachSkillStopsTheArrowInsideItsGrades) {
  const SkillCase cases[] = {
      {app::ArrowSkill::good, {"good", "great", "awesome", "perfect"}},
      {app::ArrowSkill::perfect, {"perfect"}},
  };
  // No videos, so two battles take a few seconds.
  const SettingsOverride no_videos(R"({"ads": {"fillRate": 0}})");
  for (const SkillCase& c : cases) {
    SCOPED_TRACE(app::ArrowSkillName(c.skill));
    GameScenario g;
    g.Seed(11).Save("Account.CourceShow", "1");
    g.Load();
    app::AutoplayOptions options;
    options.battles = 2;
    options.arrowSkill = c.skill;
    const app::AutoplayReport report = app::RunAutoplay(options, 30000);
    ASSERT_EQ(report.mError, "");
    EXPECT_EQ(report.ToJson()["arrowSkill"], app::ArrowSkillName(c.skill));
    for (const app::BattleRecord& b : report.mBattleList) EXPECT_TRUE(c.grades.count(b.mArrow)) << b.mArrow;
  }
}

TEST(AutoplayArrow, SkillNamesReadBackAndUnknownOnesAreRefused) {
  for (app::ArrowSkill skill : {app::ArrowSkill::random, app::ArrowSkill::good, app::ArrowSkill::perfect})
    EXPECT_EQ(app::ArrowSkillFromName(app::ArrowSkillName(skill)), skill);
  EXPECT_FALSE(app::ArrowSkillFromName("Perfect"));
  EXPECT_FALSE(app::ArrowSkillFromName(""));
}

}  // namespace
}  // namespace gs::test
