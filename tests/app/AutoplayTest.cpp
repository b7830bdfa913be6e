// The autoplay demo as it is run from the command line: two runs with one seed, side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace gs::test {
namespace {

// Runs the bot twice side by side with one seed and settings; returns both reports (wall figures
// left out), checking what every run must show.
std::vector<nlohmann::json> TwoRuns(int battles, const std::string& settings) {
  TempDir dir;
  const std::string exe = GS_GEARSTRIKE_EXE;
  std::filesystem::create_directories(dir.path() / "config" / "gearstrike");
  std::ofstream(dir.path() / "config" / "gearstrike" / "settings.json") << settings;
  std::string script = "export XDG_CONFIG_HOME='" + (dir.path() / "config").string() + "'; ";
  const std::string n = std::to_string(battles);
  for (const char* run : {"a", "b"}) {
    const std::string base = (dir.path() / run).string();
    script += "( '" + exe + "' --headless --autoplay " + n + " --seed 5 --report '" + base + ".json' > '" +
              base + ".out' 2>&1; echo $? > '" + base + ".rc' ) & ";
  }
  script += "wait";
  EXPECT_EQ(std::system(script.c_str()), 0);

  std::vector<nlohmann::json> reports(2);
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path base = dir.path() / (i ? "b" : "a");
    const std::string out = ReadFileText(base.string() + ".out");
    EXPECT_EQ(ReadFileText(base.string() + ".rc"), "0\n") << out;
    // Not a terminal: one plain line per battle, then the summary.
    EXPECT_NE(out.find("battle 1/" + n + " "), std::string::npos) << out;
    EXPECT_NE(out.find("battle " + n + "/" + n + " "), std::string::npos) << out;
    EXPECT_NE(out.find("speed-up"), std::string::npos) << out;
    reports[i] = nlohmann::json::parse(ReadFileText(base.string() + ".json"), nullptr, false);
    if (reports[i].is_discarded()) {
      ADD_FAILURE() << out;
      continue;
    }
    EXPECT_EQ(reports[i]["error"], "");
    EXPECT_EQ(reports[i]["battles"], battles);
    EXPECT_EQ(reports[i]["perBattle"].size(), static_cast<size_t>(battles));
    EXPECT_EQ(
        reports[i]["wins"].get<int>() + reports[i]["losses"].get<int>() + reports[i]["abandoned"].get<int>(),
        battles);
    EXPECT_EQ(reports[i]["levelEnd"].get<int>() - reports[i]["levelStart"].get<int>(),
              reports[i]["wins"].get<int>());
    EXPECT_GT(reports[i]["wall"]["seconds"].get<double>(), 0);
    reports[i].erase("wall");  // wall-clock figures differ between runs
  }
  return reports;
}

// Without video fill, as the twenty battles are long enough already.
TEST(Autoplay, TwentyBattlesFinishAndTheSameSeedGivesTheSameReport) {
  const std::vector<nlohmann::json> r = TwoRuns(20, R"({"ads": {"fillRate": 0}})");
  EXPECT_EQ(r[0], r[1]);
  // The run's stored state hash (every battle's end state, the end level and coins). A change that
  // moves the game's simulation or the bot's play changes it on purpose: update it in the same
  // commit and say why there. Per CPU: the arm64 physics library fuses multiply-adds.
#if defined(__x86_64__)
  EXPECT_EQ(r[0].value("stateHash", ""), "0a6fc80e2b98a1f5") << r[0].dump();
#endif
}

// Short videos: the bot takes the win panel's offer and watches every video to its end.
TEST(Autoplay, TakesTheVideoOffersItIsShownAndRepeatsWithThem) {
  const std::vector<nlohmann::json> r = TwoRuns(3, R"({"ads": {"videoSeconds": 1, "endCardSeconds": 0}})");
  EXPECT_GT(r[0]["videos"].value("WinX3", 0), 0) << r[0].dump();
  EXPECT_GT(r[0]["videosPaid"].get<int>(), 0) << r[0].dump();
  EXPECT_EQ(r[0], r[1]);
}

TEST(Autoplay, WithoutASeedEachRunDrawsItsOwnAndNamesItSoItCanBeRepeated) {
  TempDir dir;
  const std::string exe = GS_GEARSTRIKE_EXE;
  const auto command = [&](const std::string& run, const std::string& seed) {
    const std::string base = (dir.path() / run).string();
    return "( '" + exe + "' --headless --autoplay 1 " + seed + " --report '" + base + ".json' > '" + base +
           ".out' 2>&1 ) ";
  };
  ASSERT_EQ(std::system((command("a", "") + "& " + command("b", "") + "& wait").c_str()), 0);
  nlohmann::json reports[2];
  for (int i = 0; i < 2; ++i) {
    const std::string base = (dir.path() / (i ? "b" : "a")).string();
    reports[i] = nlohmann::json::parse(ReadFileText(base + ".json"), nullptr, false);
    ASSERT_FALSE(reports[i].is_discarded()) << ReadFileText(base + ".out");
    const uint64_t seed = reports[i]["seed"].get<uint64_t>();
    EXPECT_NE(ReadFileText(base + ".out").find("autoplay summary (seed " + std::to_string(seed) + ")"),
              std::string::npos);
  }
  EXPECT_NE(reports[0]["seed"], reports[1]["seed"]);
  // The seed the summary named gives the same run again.
  const std::string seed = std::to_string(reports[0]["seed"].get<uint64_t>());
  ASSERT_EQ(std::system(command("c", "--seed " + seed).c_str()), 0);
  nlohmann::json again =
      nlohmann::json::parse(ReadFileText((dir.path() / "c.json").string()), nullptr, false);
  ASSERT_FALSE(again.is_discarded());
  again.erase("wall");
  reports[0].erase("wall");
  EXPECT_EQ(again, reports[0]);
}

// A player back after days, just into the second chapter: the bot takes the daily reward, tries
// the chapter switcher once, plays one battle in the chapter it picked and goes back, and its
// report says so.
TEST(Autoplay, ClaimsTheDailyRewardAndSwitchesToAChapterJustOpened) {
  TempDir dir;
  const std::string base = (dir.path() / "run").string();
  const std::string cmd =
      "'" + std::string(GS_GEARSTRIKE_EXE) + "' --headless --autoplay 2 --seed 5 --dev --data-dir '" +
      (dir.path() / "data").string() +
      "' --save Account.Level=99 --save Account.CurrentChapter=02 --save Account.Chapter01Level=81"
      " --save Account.Chapter02Level=19 --save Account.ClaimTime=20000101 --report '" +
      base + ".json' > '" + base + ".out' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFileText(base + ".out");
  const nlohmann::json r = nlohmann::json::parse(ReadFileText(base + ".json"), nullptr, false);
  ASSERT_FALSE(r.is_discarded()) << ReadFileText(base + ".out");
  EXPECT_EQ(r["freeRewards"].value("Daily", 0), 1) << r.dump();
  EXPECT_EQ(r["chapterSwitches"], 2) << r.dump();
  EXPECT_EQ(r["perBattle"].at(0)["chapter"], "01") << r.dump();
  EXPECT_EQ(r["perBattle"].at(1)["chapter"], "02") << r.dump();
  EXPECT_EQ(r["perBattle"].at(1)["chapterLevel"], 19) << r.dump();
  EXPECT_NE(ReadFileText(base + ".out").find("chapter switches 2"), std::string::npos);
}

}  // namespace
}  // namespace gs::test
