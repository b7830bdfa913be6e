// The bot's arrow skill through the real start arrow: each skill stops it where it aims.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/Autoplay.h"
#include "engine/core/settings/Settings.h"
#include "tests/support/GameScenario.h"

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
  // No videos: the bought perfect start would stop the arrow for the bot.
  TempDir settings_dir;
  std::ofstream(settings_dir.path() / "settings.json") << R"({"ads": {"fillRate": 0}})";
  eng::Settings::LoadFiles(std::filesystem::path(GS_CONTENT_DIR) / "settings.json",
                           settings_dir.path() / "settings.json");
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
  eng::Settings::ResetForTesting();
}

TEST(AutoplayArrow, SkillNamesReadBackAndUnknownOnesAreRefused) {
  for (app::ArrowSkill skill : {app::ArrowSkill::random, app::ArrowSkill::good, app::ArrowSkill::perfect})
    EXPECT_EQ(app::ArrowSkillFromName(app::ArrowSkillName(skill)), skill);
  EXPECT_FALSE(app::ArrowSkillFromName("Perfect"));
  EXPECT_FALSE(app::ArrowSkillFromName(""));
}

}  // namespace
}  // namespace gs::test
