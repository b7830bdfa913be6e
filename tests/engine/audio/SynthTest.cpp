/*
 * Checks the tone generator by measuring what it renders. Tones are added to a track, which mixes
 * them as floats; the tests then read either those raw samples or the 16-bit clip that ToClip
 * scales to a peak. Frequencies are estimated by counting zero crossings, levels by reading single
 * samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/Synth.h"

namespace {

using eng::audio::synth::NoteHz;
using eng::audio::synth::Tone;
using eng::audio::synth::Track;
using eng::audio::synth::Wave;

// Upward zero crossings per second of a mono clip.
double MeasuredHz(const eng::audio::Clip& clip, size_t from, size_t to) {
  // Needs from < to and to within the clip. A window can miss a crossing at its edge, so the
  // result is only as fine as one crossing: 10 Hz for a window of 4410 samples at 44100 Hz, hence
  // the wide tolerances.
  auto s = clip.samples();
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
  return crossings * static_cast<double>(clip.sampleRate()) / static_cast<double>(to - from);
}

// The envelope is a 1 ms attack, no decay, full sustain and a 1 ms release, so the level is flat
// nearly throughout and cannot disturb a measurement.
Tone Steady(Wave wave, double freq, double length) {
  Tone t;
  t.wave = wave;
  t.freq = freq;
  t.length = length;
  t.amp = 0.5f;
  t.env = {0.001f, 0.0f, 1.0f, 0.001f};
  return t;
}

TEST(SynthTest, NoteNumbersFollowEqualTemperament) {
  EXPECT_DOUBLE_EQ(NoteHz(69), 440.0);
  EXPECT_NEAR(NoteHz(81), 880.0, 1e-9);
  // Nine notes below 69, so 440 * 2^(-9/12).
  EXPECT_NEAR(NoteHz(60), 261.6256, 1e-3);
}

TEST(SynthTest, OscillatorsPlayAtTheirFrequency) {
  for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
    Track track;
    track.Add(Steady(wave, 1000, 0.5));
    const auto clip = track.ToClip("t");
    // Starts 10 ms in, after the attack, and ends at 0.5 s, before the release.
    EXPECT_NEAR(MeasuredHz(clip, 441, 22050), 1000, 10) << static_cast<int>(wave);
  }
}

TEST(SynthTest, GlideEndsAtTheTargetFrequency) {
  Track track;
  Tone t = Steady(Wave::Sine, 200, 1.0);
  // Without a release the clip ends with the glide, at sample 44100, so the last window measures
  // the glide's own end.
  t.env.release = 0;
  t.freqEnd = 800;
  track.Add(t);
  // Each window gives a mean and not the end frequency. A glide by equal ratios passes 200 *
  // 4^0.05 = 214 Hz in the middle of the first tenth and 200 * 4^0.95 = 746 Hz in the middle of
  // the last.
  const auto clip = track.ToClip("glide");
  EXPECT_NEAR(MeasuredHz(clip, 0, 4410), 215, 20);       // first 0.1 s: near 200 Hz
  EXPECT_NEAR(MeasuredHz(clip, 39690, 44100), 760, 40);  // last 0.1 s: near 800 Hz
}

TEST(SynthTest, EnvelopeShapesTheTone) {
  Track track;
  Tone t = Steady(Wave::Square, 100, 0.5);
  t.env = {0.1f, 0.1f, 0.5f, 0.2f};
  track.Add(t);
  const auto& s = track.samples();
  // The release comes on top of the length: 0.5 + 0.2 s.
  ASSERT_NEAR(static_cast<double>(s.size()), 0.7 * 44100, 2);
  // A square wave sits at full level on either side of zero, so the absolute value of one sample
  // is the envelope times the amplitude.
  auto level = [&](double at) { return std::abs(s[static_cast<size_t>(at * 44100)]); };
  EXPECT_NEAR(level(0.05), 0.25, 0.01);  // half-way up the attack
  EXPECT_NEAR(level(0.3), 0.25, 0.01);   // sustain 0.5 of amp 0.5
  // This is 0.15 s into a release of 0.2 s. A straight line down from 0.25 would still be at
  // 0.0625, so the release has to fall faster than that.
  EXPECT_LT(level(0.65), 0.05);          // deep in the release
  EXPECT_LT(std::abs(s.back()), 1e-6f);  // ends at silence
}

TEST(SynthTest, NormalisesToThePeakAndKeepsSilenceSilent) {
  Track loud;
  Tone t = Steady(Wave::Square, 100, 0.1);
  t.amp = 7.0f;  // far over full scale before normalisation
  loud.Add(t);
  const auto clip = loud.ToClip("loud", 0.5f);
  int peak = 0;
  for (int16_t v : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // The peak argument is a share of full scale: half of 32768.
  EXPECT_EQ(peak, 16384);

  // With no peak to scale by, the samples must stay 0 and not be divided by zero.
  const auto silent = Track::Loop(0.1).ToClip("silent");
  for (int16_t v : silent.samples()) ASSERT_EQ(v, 0);
}

TEST(SynthTest, LoopTailsWrapToTheStart) {
  Track loop = Track::Loop(1.0);
  Tone t = Steady(Wave::Sine, 500, 0.3);
  // Runs from 0.9 to 1.2 s in a loop of 1 s, so the last 0.2 s land at the start. The middle of
  // the loop, sample 22050, is never touched and stays exactly 0.
  t.start = 0.9;
  loop.Add(t);
  const auto& s = loop.samples();
  ASSERT_EQ(s.size(), 44100u);
  double early = 0;
  for (size_t i = 0; i < 4410; ++i) early = std::max(early, static_cast<double>(std::abs(s[i])));
  EXPECT_GT(early, 0.4);  // the part past the end sounds at the start
  EXPECT_EQ(s[22050], 0.0f);
}

TEST(SynthTest, BadTonesAreIgnored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Track track;
  for (Tone t : {Steady(Wave::Sine, 440, nan), Steady(Wave::Sine, -5, 0.1)}) track.Add(t);
  Tone late = Steady(Wave::Sine, 440, 0.1);
  late.start = nan;
  track.Add(late);
  // A skipped tone must not lengthen the track either, so not even silence was added.
  EXPECT_TRUE(track.samples().empty());
}

}  // namespace
