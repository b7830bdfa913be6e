/*
 * Checks the synthesised sound set by measuring its samples: length, loudness, clipping, quiet
 * edges, differences between clips and a music loop without a seam. Small helpers reduce a clip to
 * one number, and the tests hold that number against fixed bounds. Most tests share one library so
 * that synthesis runs once. The length test builds its own, because it has to look at clips before
 * they are made, and the determinism test synthesises everything again to compare with the shared
 * copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/BuiltinClips.h"
#include "engine/audio/ClipLibrary.h"

namespace {

using eng::audio::Clip;
using eng::audio::ClipLibrary;

// Synthesis is the slow part; every test reads the same library.
const ClipLibrary& Library() {
  static const ClipLibrary library = ClipLibrary::Builtin();
  return library;
}

// Root mean square as a share of full scale, so a constant 16384 gives 0.5. The sum is a double
// because one squared sample can reach 2^30 and a few of those overflow an int. An empty span
// gives 0 and avoids dividing by zero.
double Rms(std::span<const int16_t> s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

// Counts samples at or next to the 16-bit limits, the mark of clipping. Widening to int first
// matters for -32768, whose absolute value does not fit in 16 bits.
size_t NearFullScale(const Clip& clip) {
  return static_cast<size_t>(std::count_if(clip.samples().begin(), clip.samples().end(),
                                           [](int16_t v) { return std::abs(static_cast<int>(v)) >= 32700; }));
}

// Biggest jump between neighbouring samples. The subtraction is done in int, so even a full swing
// of 65535 fits. Fewer than two samples give 0.
int LargestStep(std::span<const int16_t> s) {
  int step = 0;
  for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

// Allowed length of one effect in seconds, both ends included. The audibility test walks the table
// of these rows and not the library's name list, so a new effect is only measured once it has a
// row.
struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
};
// Short enough to stay out of the way of the next sound; long ones only where they are an event.
const Expected kEffects[] = {
    {"hit", 0.08, 0.3},  {"shot", 0.1, 0.4},   {"arrow", 0.2, 0.6}, {"explosion", 0.6, 1.6},
    {"magic", 0.3, 1.0}, {"merge", 0.3, 0.8},  {"coin", 0.15, 0.5}, {"button", 0.03, 0.15},
    {"win", 1.0, 2.5},   {"lose", 1.0, 2.5},   {"drop", 0.1, 0.4},  {"refuse", 0.15, 0.5},
    {"roll", 0.5, 1.5},  {"unlock", 0.8, 2.0}, {"card", 0.2, 0.6},  {"land", 0.15, 0.5},
    {"grow", 0.5, 1.2},
};

TEST(BuiltinClipsTest, RecipesKnowTheirLengthBeforeTheyAreMade) {
  const ClipLibrary fresh = ClipLibrary::Builtin();
  for (const std::string& name : fresh.Names()) {
    EXPECT_FALSE(fresh.IsMade(name)) << name;
    // The declared length has to be read before Find, which hands out the finished clip.
    const double declared = fresh.LengthOf(name);
    const Clip* made = fresh.Find(name);
    ASSERT_NE(made, nullptr) << name;
    // One sample period of slack, since a made clip can only hold a whole number of samples.
    EXPECT_NEAR(made->lengthSeconds(), declared, 1.0 / made->sampleRate()) << name;
  }
}

TEST(BuiltinClipsTest, LibraryHoldsEveryEffectAndTheMusic) {
  // The extra one is the music loop. With the name checks below, the exact size also rules out
  // clips nobody listed.
  EXPECT_EQ(Library().size(), eng::audio::kBuiltinEffectNames.size() + 1);
  for (std::string_view name : eng::audio::kBuiltinEffectNames) EXPECT_TRUE(Library().Contains(name)) << name;
  EXPECT_TRUE(Library().Contains(eng::audio::kMusicLoopName));
}

TEST(BuiltinClipsTest, EffectsAreAudibleUnclippedAndOfTheirLength) {
  for (const Expected& e : kEffects) {
    SCOPED_TRACE(e.name);
    const Clip* clip = Library().Find(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), eng::audio::kClipSampleRate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->lengthSeconds(), e.minSeconds);
    EXPECT_LE(clip->lengthSeconds(), e.maxSeconds);
    // On the 16-bit scale 0.03 is an RMS of about 983, well above silence.
    EXPECT_GT(Rms(clip->samples()), 0.03);
    EXPECT_EQ(NearFullScale(*clip), 0u);
    // Starting and ending at silence: no click when the sound starts or is over.
    EXPECT_LT(std::abs(clip->samples().front()), 330);
    // 330 is about 1 % of full scale.
    EXPECT_LT(std::abs(clip->samples().back()), 330);
  }
}

TEST(BuiltinClipsTest, EffectsAreAllDifferent) {
  // Compares each pair once, so 4 clips would make 6 comparisons. Clips of different length count
  // as different straight away.
  const auto all = Library().All();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(std::ranges::equal(all[i]->samples(), all[j]->samples()))
          << all[i]->name() << " " << all[j]->name();
}

TEST(BuiltinClipsTest, MusicLoopPlaysThroughoutAndJoinsSeamlessly) {
  const Clip* bgm = Library().Find(eng::audio::kMusicLoopName);
  ASSERT_NE(bgm, nullptr);
  EXPECT_NEAR(bgm->lengthSeconds(), eng::audio::kMusicLoopSeconds, 1.0 / bgm->sampleRate());
  EXPECT_EQ(NearFullScale(*bgm), 0u);
  auto s = bgm->samples();
  // No silent stretch anywhere in the loop: every half second carries music.
  const size_t half = static_cast<size_t>(bgm->sampleRate()) / 2;
  // Walks whole half-second windows. A shorter remainder at the end is not measured.
  for (size_t at = 0; at + half <= s.size(); at += half)
    EXPECT_GT(Rms(s.subspan(at, half)), 0.05) << "at " << at / static_cast<double>(bgm->sampleRate()) << " s";
  // The jump from the last sample back to the first is no bigger than any step inside the loop.
  EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s));
}

TEST(BuiltinClipsTest, SynthesisIsDeterministic) {
  // Made directly by the synthesiser, past the library, so these samples are a second run and not
  // the shared clips. Noise or other varying input has to repeat exactly for the comparison to
  // hold.
  const auto again = eng::audio::SynthesizeEffectClips();
  ASSERT_EQ(again.size(), eng::audio::kBuiltinEffectNames.size());
  for (const Clip& clip : again) {
    const Clip* first = Library().Find(clip.name());
    ASSERT_NE(first, nullptr) << clip.name();
    EXPECT_TRUE(std::ranges::equal(first->samples(), clip.samples())) << clip.name();
  }
  const Clip music = eng::audio::SynthesizeMusicLoop();
  EXPECT_TRUE(std::ranges::equal(Library().Find(eng::audio::kMusicLoopName)->samples(), music.samples()));
}

}  // namespace
