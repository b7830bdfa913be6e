/*
 * Checks that each impact is counted by strength and passed to one listener, and that switching
 * haptics off stops both. The switch, listener and counts are static, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Haptics.h"

namespace {

using eng::HapticCounts;
using eng::Haptics;

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Haptics::SetEnabled(true);
    // An empty function removes the listener, which would otherwise still refer to locals of a
    // finished test.
    Haptics::SetImpactListener({});
    Haptics::ResetCounts();
  }
};

TEST_F(HapticsTest, CountsEachStrengthAndTellsTheListenerInOrder) {
  std::vector<int> heard;
  Haptics::SetImpactListener([&](int strength) { heard.push_back(strength); });
  Haptics::Light();
  Haptics::Light();
  Haptics::Medium();
  Haptics::Heavy();
  EXPECT_EQ(Haptics::Counts(), (HapticCounts{.light = 2, .medium = 1, .heavy = 1}));
  EXPECT_EQ(Haptics::Counts().total(), 4u);
  EXPECT_EQ(heard, (std::vector<int>{1, 1, 2, 3}));
}

TEST_F(HapticsTest, SwitchedOffGivesNothingAtAll) {
  int calls = 0;
  Haptics::SetImpactListener([&](int) { ++calls; });
  Haptics::SetEnabled(false);
  Haptics::Light();
  Haptics::Medium();
  Haptics::Heavy();
  EXPECT_EQ(Haptics::Counts().total(), 0u);
  EXPECT_EQ(calls, 0);
  Haptics::SetEnabled(true);
  Haptics::Heavy();
  EXPECT_EQ(calls, 1);
}

TEST_F(HapticsTest, UnknownStrengthsAndRemovedListenersAreHarmless) {
  int calls = 0;
  Haptics::SetImpactListener([&](int) { ++calls; });
  // A value outside the enum is neither counted nor heard; the check of calls further down covers
  // this impact as well as the one after the removal.
  Haptics::Impact(static_cast<eng::HapticStrength>(42));
  EXPECT_EQ(Haptics::Counts().total(), 0u);
  Haptics::SetImpactListener({});
  Haptics::Medium();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Haptics::Counts().medium, 1u);
}

TEST_F(HapticsTest, ListenerMayReplaceItselfWhileRunning) {
  std::vector<int> second;
  // Light reaches the outer listener, which installs the inner one, so only Heavy's 3 is recorded.
  // The callable being run has to survive its own replacement.
  Haptics::SetImpactListener([&](int) { Haptics::SetImpactListener([&](int s) { second.push_back(s); }); });
  Haptics::Light();
  Haptics::Heavy();
  EXPECT_EQ(second, (std::vector<int>{3}));
}

}  // namespace
