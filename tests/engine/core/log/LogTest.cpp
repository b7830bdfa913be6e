/*
 * Checks how eng::Log formats messages, which of them pass its switches and minimum level, and how
 * it keeps a tail of recent lines. A capture callback stores what the log lets through in mLines,
 * and the tests compare that list. The switches are static, so TearDown sets them back for the
 * tests that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/log/Log.h"

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetCaptureForTesting([this](eng::LogLevel l, std::string_view m) {
      mLines.push_back({l, std::string(m)});
    });
  }
  void TearDown() override {
    eng::Log::SetCaptureForTesting({});
    eng::Log::SetEnabled(true);
    eng::Log::SetForceEnabled(false);
    eng::Log::SetMinLevel(eng::LogLevel::Info);
  }
  struct Line {
    eng::LogLevel level;
    std::string text;
  };
  std::vector<Line> mLines;
};

TEST_F(LogTest, FormatsArgumentsFmtStyle) {
  eng::Log::Info("LoadDataItem:{}", "Account");
  // 2.25 is exact in binary, so one decimal is a tie and rounds to the even digit, 2.2. Doubled
  // braces print as single ones.
  eng::Log::Warn("{} of {:.1f} {{kept}}", 3, 2.25);
  ASSERT_EQ(mLines.size(), 2u);
  EXPECT_EQ(mLines[0].level, eng::LogLevel::Info);
  EXPECT_EQ(mLines[0].text, "LoadDataItem:Account");
  EXPECT_EQ(mLines[1].level, eng::LogLevel::Warn);
  EXPECT_EQ(mLines[1].text, "3 of 2.2 {kept}");
}

TEST_F(LogTest, SwitchingOffSilencesAllButCritical) {
  struct Case {
    bool enabled;
    bool forced;
    bool infoShown;
  };
  // The log counts as enabled when either flag is set, so only the row with both false silences
  // Info and Error.
  const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
  for (const Case& c : cases) {
    mLines.clear();
    eng::Log::SetEnabled(c.enabled);
    eng::Log::SetForceEnabled(c.forced);
    EXPECT_EQ(eng::Log::IsEnabled(), c.infoShown);
    eng::Log::Info("info");
    eng::Log::Error("error");
    eng::Log::Critical("save failed: {}", "disk full");
    std::vector<std::string> expected;
    if (c.infoShown) expected = {"info", "error"};
    // Added in each row, because Critical passes whatever the switches say.
    expected.push_back("save failed: disk full");
    std::vector<std::string> got;
    for (const auto& l : mLines) got.push_back(l.text);
    EXPECT_EQ(got, expected) << c.enabled << c.forced;
  }
}

TEST_F(LogTest, MinimumLevelFiltersDebug) {
  eng::Log::Debug("hidden by default");
  eng::Log::SetMinLevel(eng::LogLevel::Debug);
  eng::Log::Debug("shown");
  // Warn lies below Error and is dropped, while Critical still gets through, so two of the four
  // calls leave a line.
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  eng::Log::Warn("hidden");
  eng::Log::Critical("always");
  ASSERT_EQ(mLines.size(), 2u);
  EXPECT_EQ(mLines[0].text, "shown");
  EXPECT_EQ(mLines[1].level, eng::LogLevel::Critical);
}

TEST_F(LogTest, MessageTextIsNotReadAsAFormat) {
  eng::Log::Info("{}", "value {0} {:x} %s");  // braces inside arguments pass through untouched
  ASSERT_EQ(mLines.size(), 1u);
  EXPECT_EQ(mLines[0].text, "value {0} {:x} %s");
}

}  // namespace

namespace {

// A bug report carries the last lines even when the player's log is off; the oldest go first.
TEST_F(LogTest, TheTailKeepsTheLastLinesWhileTheLogIsOff) {
  eng::Log::SetEnabled(false);
  eng::Log::KeepTail(3);
  eng::Log::Debug("below the minimum level: {}", 0);
  for (int i = 1; i <= 5; ++i) eng::Log::Info("line {}", i);
  eng::Log::Error("broken {}", "thing");
  // Tail returns its lines into a vector of the test's own, so they outlive the KeepTail(0) below,
  // which empties the log's store.
  const std::vector<std::string> tail = eng::Log::Tail();
  eng::Log::KeepTail(0);
  EXPECT_TRUE(mLines.empty());  // nothing reached the log itself
  ASSERT_EQ(tail.size(), 3u);
  // Each line starts with the frame it was written in.
  const std::string frame = "f" + std::to_string(eng::Time::frameCount()) + " ";
  EXPECT_EQ(tail[0], frame + "[info] line 4");
  EXPECT_EQ(tail[1], frame + "[info] line 5");
  EXPECT_EQ(tail[2], frame + "[error] broken thing");
  EXPECT_TRUE(eng::Log::Tail().empty());
}

}  // namespace
