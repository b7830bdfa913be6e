// The autoplay demo as it is run from the command line: two runs with one seed, side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/TestWorld.h"

namespace gs::test {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Autoplay, TwentyBattlesFinishAndTheSameSeedGivesTheSameReport) {
  TempDir dir;
  const std::string exe = GS_GEARSTRIKE_EXE;
  // Short videos: the bot watches every one it takes to the end.
  std::filesystem::create_directories(dir.path() / "config" / "gearstrike");
  std::ofstream(dir.path() / "config" / "gearstrike" / "settings.json")
      << R"({"ads": {"videoSeconds": 1, "endCardSeconds": 0}})";
  std::string script = "export XDG_CONFIG_HOME='" + (dir.path() / "config").string() + "'; ";
  for (const char* run : {"a", "b"}) {
    const std::string base = (dir.path() / run).string();
    script += "( '" + exe + "' --headless --autoplay 20 --seed 5 --report '" + base + ".json' > '" + base +
              ".out' 2>&1; echo $? > '" + base + ".rc' ) & ";
  }
  script += "wait";
  ASSERT_EQ(std::system(script.c_str()), 0);

  nlohmann::json reports[2];
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path base = dir.path() / (i ? "b" : "a");
    const std::string out = ReadAll(base.string() + ".out");
    EXPECT_EQ(ReadAll(base.string() + ".rc"), "0\n") << out;
    // Not a terminal: one plain line per battle, then the summary.
    EXPECT_NE(out.find("battle 1/20 "), std::string::npos) << out;
    EXPECT_NE(out.find("battle 20/20 "), std::string::npos) << out;
    EXPECT_NE(out.find("speed-up"), std::string::npos) << out;
    reports[i] = nlohmann::json::parse(ReadAll(base.string() + ".json"), nullptr, false);
    ASSERT_FALSE(reports[i].is_discarded()) << out;
    EXPECT_EQ(reports[i]["error"], "");
    EXPECT_EQ(reports[i]["battles"], 20);
    EXPECT_EQ(reports[i]["perBattle"].size(), 20u);
    EXPECT_EQ(reports[i]["wins"].get<int>() + reports[i]["losses"].get<int>() + reports[i]["abandoned"].get<int>(), 20);
    EXPECT_EQ(reports[i]["levelEnd"].get<int>() - reports[i]["levelStart"].get<int>(), reports[i]["wins"].get<int>());
    EXPECT_GT(reports[i]["wall"]["seconds"].get<double>(), 0);
    // The bot takes the win panel's video offer and watches it to its reward.
    EXPECT_GT(reports[i]["videos"].value("WinX3", 0), 0) << out;
    EXPECT_GT(reports[i]["videosPaid"].get<int>(), 0) << out;
    reports[i].erase("wall");  // wall-clock figures differ between runs
  }
  EXPECT_EQ(reports[0], reports[1]);
}

}  // namespace
}  // namespace gs::test
