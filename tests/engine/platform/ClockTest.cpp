/*
 * Checks how the clock turns moments into local date texts and parses them back. The results
 * depend on two process-wide settings, the TZ variable and the pinned time, so the fixture fixes
 * the zone before each test and puts both back afterwards. Tests pin a moment or pass one in, then
 * compare exact texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/platform/Clock.h"

namespace {

using eng::Clock;
using namespace std::chrono;

// Runs each test in a fixed zone so local texts are known.
class ClockTest : public ::testing::Test {
 protected:
  // The old value is copied because setenv may invalidate the pointer getenv gave. An empty
  // optional means TZ was not set, which differs from set but empty.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    mOldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    UseZone("UTC0");
  }
  void TearDown() override {
    Clock::SetNowForTesting(std::nullopt);
    if (mOldTz)
      setenv("TZ", mOldTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void UseZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  std::optional<std::string> mOldTz;
};

// 2024-02-29 23:59:58 UTC
const Clock::TimePoint kLeapEvening = system_clock::from_time_t(1709251198);

TEST_F(ClockTest, PinnedNowDrivesTheDateTexts) {
  Clock::SetNowForTesting(kLeapEvening);
  EXPECT_EQ(Clock::Now(), kLeapEvening);
  EXPECT_EQ(Clock::LocalDay(), "20240229");
  EXPECT_EQ(Clock::LocalMoment(), "20240229235958");
  EXPECT_EQ(Clock::LocalTimeString("yyyy-MM-dd HH:mm:ss"), "2024-02-29 23:59:58");
  // Two seconds on is midnight, and the day after 29 February is 1 March.
  Clock::SetNowForTesting(kLeapEvening + seconds(2));
  EXPECT_EQ(Clock::LocalDay(), "20240301");
  Clock::SetNowForTesting(std::nullopt);
  EXPECT_GT(Clock::Now(), kLeapEvening);  // the real clock again
}

TEST_F(ClockTest, TextsAreLocalTime) {
  // POSIX zone strings count westward, so -9 lies east of UTC: 23:59:58 becomes 08:59:58 the next
  // day.
  UseZone("JST-9");  // nine hours ahead, no daylight saving
  EXPECT_EQ(Clock::LocalTimeString("yyyyMMddHHmmss", kLeapEvening), "20240301085958");
  const auto back = Clock::ParseLocalMoment("20240301085958");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, kLeapEvening);
}

TEST_F(ClockTest, MomentsRoundTrip) {
  // The last text is one second past the largest 32-bit time, 03:14:07 that day.
  for (const char* text : {"20000101010101", "20240229235958", "19991231000000", "20380119031408"}) {
    const auto t = Clock::ParseLocalMoment(text);
    ASSERT_TRUE(t.has_value()) << text;
    EXPECT_EQ(Clock::LocalTimeString("yyyyMMddHHmmss", *t), text);
  }
  // The weekly check compares a stored moment plus seven days with now.
  const auto stored = Clock::ParseLocalMoment("20240222235958");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored + days(7), kLeapEvening);
}

TEST_F(ClockTest, RejectsAnythingButARealFourteenDigitMoment) {
  // Some of these are 14 characters long, such as the one with a leading minus, so a length check
  // alone would not refuse them.
  for (const char* bad : {"", "2024022923595", "202402292359580", "2024022923595x", " 20240229235958",
                          "20230229120000",  // not a leap year
                          "20241301000000", "20240001000000", "20240400000000", "20240431000000",
                          "20240101240000", "20240101006000", "20240101000060", "-2024010100000",
                          "99991231235959", "22630101000000"})  // past what the clock can hold
    EXPECT_FALSE(Clock::ParseLocalMoment(bad).has_value()) << bad;
}

}  // namespace
