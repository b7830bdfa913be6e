/*
 * Checks the rules of the name-to-clip store and of the clip itself: lookup, replacement, refusal
 * of unusable clips, and how length follows from samples, rate and channels.
 */
#include <gtest/gtest.h>

#include "engine/audio/ClipLibrary.h"

namespace {

using eng::audio::Clip;
using eng::audio::ClipLibrary;

Clip Make(const char* name, size_t samples, int16_t value = 1000) {
  return Clip(name, 44100, std::vector<int16_t>(samples, value));
}

TEST(ClipLibraryTest, FindsByNameAndReportsUnknownNamesAsNone) {
  ClipLibrary lib;
  ASSERT_TRUE(lib.Add(Make("b", 10)));
  ASSERT_TRUE(lib.Add(Make("a", 20)));
  ASSERT_NE(lib.Find("a"), nullptr);
  EXPECT_EQ(lib.Find("a")->frameCount(), 20u);
  EXPECT_EQ(lib.Find("missing"), nullptr);
  EXPECT_EQ(lib.Find(""), nullptr);
  // Names come back sorted and not in the order they were added.
  EXPECT_EQ(lib.Names(), (std::vector<std::string>{"a", "b"}));
}

TEST(ClipLibraryTest, ReplacingKeepsEarlierPointersValid) {
  ClipLibrary lib;
  lib.Add(Make("hit", 10));
  const Clip* before = lib.Find("hit");
  // Copied out now, because the pointer will show the new clip's serial after the next Add.
  const uint64_t oldSerial = before->serial();
  lib.Add(Make("hit", 30));
  EXPECT_EQ(lib.size(), 1u);
  // Replacing changes the clip in place, so whoever holds the pointer sees the new sound at the
  // same address.
  EXPECT_EQ(before, lib.Find("hit"));
  EXPECT_EQ(before->frameCount(), 30u);
  EXPECT_NE(before->serial(), oldSerial);  // devices must not reuse the old conversion
}

TEST(ClipLibraryTest, RefusesClipsWithoutNameOrSound) {
  ClipLibrary lib;
  EXPECT_FALSE(lib.Add(Make("", 10)));
  EXPECT_FALSE(lib.Add(Make("empty", 0)));
  EXPECT_EQ(lib.size(), 0u);
}

TEST(ClipLibraryTest, ClipLengthFollowsRateAndChannels) {
  const Clip mono("m", 22050, std::vector<int16_t>(22050));
  EXPECT_DOUBLE_EQ(mono.lengthSeconds(), 1.0);
  const Clip stereo("s", 44100, std::vector<int16_t>(44101), 2);  // odd count: last half-frame dropped
  EXPECT_EQ(stereo.frameCount(), 22050u);
  EXPECT_DOUBLE_EQ(stereo.lengthSeconds(), 0.5);
  // A rate of 0 would make the length a division by zero, so the clip falls back to the default
  // rate.
  const Clip badRate("r", 0, std::vector<int16_t>(44100));
  EXPECT_EQ(badRate.sampleRate(), eng::audio::kClipSampleRate);
}

}  // namespace
