// The bot on a full board past the recycle level with a five-star team and coins for its
// upgrade: it throws a one-star team into the trash and raises the five-star team by a video.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Autoplay.h"
#include "engine/core/settings/Settings.h"
#include "game/core/AccountAccess.h"
#include "tests/support/GameScenario.h"
#include "tests/support/SettingsOverride.h"

namespace gs::test {
namespace {

TEST(AutoplayBoard, RecyclesOnAFullBoardAndUpgradesAFiveStarTeamItCanAfford) {
  const SettingsOverride settings{R"({"ads": {"videoSeconds": 1, "endCardSeconds": 0, "failRate": 0}})"};
  {
    GameScenario g;
    // Nine different teams on the nine cells: nothing merges, the board stays full.
    g.Seed(3)
        .Save("Account.Level", "100")
        .Save("Account.Money", "500000")
        .Save("Account.CourceShow", "1")
        // Claimed on the bot's day: a daily level-3 team would merge into the board and open cells.
        .Save("Account.ClaimTime", std::string(app::kStartMoment).substr(0, 8))
        .Save("Account.RobotTeamGrid",
              "105:103,101:104,201:105,301:203,102:204,202:205,302:303,103:304,203:305,");
    g.Load();
    app::AutoplayOptions options;
    options.battles = 1;
    const app::AutoplayReport report = app::RunAutoplay(options, 30000);
    EXPECT_EQ(report.mError, "");
    EXPECT_GE(report.mRecycled, 1);
    EXPECT_EQ(report.mUpgrades6, 1);
    EXPECT_EQ(report.ToJson()["upgrades6"], 1);
    EXPECT_NE(report.Summary().find("recycled " + std::to_string(report.mRecycled)), std::string::npos);
    EXPECT_EQ(account::GetString("Account.Upgrade6_105"), "1");
    EXPECT_EQ(GameScenario::Saved("Account.Upgrade6_105"), "1");
  }
}

}  // namespace
}  // namespace gs::test
