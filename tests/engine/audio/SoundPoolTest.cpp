/*
 * Tests how the pool shares a few device voices among many sounds. The device only records calls,
 * so a test plays through the pool, moves time on by calling Update itself, and then reads back
 * which calls arrived and with what values. The handles returned by Play are checked along the
 * way, since they must go dead once their sound has ended or lost its voice. The last test covers
 * the recorder's own limits, on which the others rely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundPool.h"

namespace {

using eng::audio::AudioCall;
using eng::audio::Clip;
using eng::audio::ClipLibrary;
using eng::audio::NullAudioDevice;
using eng::audio::SoundPool;
using eng::audio::VoiceHandle;
using Kind = AudioCall::Kind;

// One-second clips keep the pool's timing easy to read.
Clip Second(const char* name) { return Clip(name, 1000, std::vector<int16_t>(1000, 500)); }

// A pool over four voices and four clips. The member order matters: the pool is built on the
// device and the library, so it comes last and is destroyed first. The clips are added after the
// pool exists, so it has to look names up when they are played.
class SoundPoolTest : public ::testing::Test {
 protected:
  SoundPoolTest() {
    for (const char* name : {"hit", "coin", "bgm", "other"}) mClips.Add(Second(name));
  }
  std::vector<AudioCall> Plays() const { return mDevice.CallsOf(Kind::Play); }
  // Voice numbers in the order they were played, which shows the pool's choice of voice directly.
  std::vector<int> PlayedVoices() const {
    std::vector<int> voices;
    for (const AudioCall& c : Plays()) voices.push_back(c.voice);
    return voices;
  }

  ClipLibrary mClips;
  NullAudioDevice mDevice{4};
  SoundPool mPool{mDevice, mClips};
};

TEST_F(SoundPoolTest, PlayReachesTheDeviceWithVolumePitchAndClip) {
  mPool.SetEffectVolume(0.5f);
  const VoiceHandle h = mPool.Play("coin", 0.8f, 1.5f);
  ASSERT_TRUE(h);
  EXPECT_TRUE(mPool.IsPlaying(h));
  const auto plays = Plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "coin");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);  // own volume × master
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
  EXPECT_FALSE(plays[0].loop);
}

TEST_F(SoundPoolTest, OutOfRangeVolumesAndPitchesAreClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float volume, pitch, wantVolume, wantPitch;
  };
  // Too high and too low go to the nearest bound. NaN has no nearest bound, so it becomes a
  // neutral value: volume 0, which is silent, and pitch 1, which is unchanged.
  const Case cases[] = {
      {2.0f, 10.0f, 1.0f, eng::audio::kMaxPitch},
      {-1.0f, 0.01f, 0.0f, eng::audio::kMinPitch},
      {nan, nan, 0.0f, 1.0f},
      {0.3f, -2.0f, 0.3f, eng::audio::kMinPitch},
  };
  for (const Case& c : cases) {
    // Cleared for each case so that exactly one play is left to look at.
    mDevice.ClearCalls();
    mPool.Play("hit", c.volume, c.pitch);
    const auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, c.wantVolume) << c.volume;
    EXPECT_FLOAT_EQ(plays[0].pitch, c.wantPitch) << c.pitch;
  }
}

TEST_F(SoundPoolTest, MoreEffectsThanSourcesReuseTheOldest) {
  std::vector<VoiceHandle> handles;
  // The updates give the plays different ages. The sixth starts at 0.5 s, when no one-second clip
  // has run out, so the pool has to take voices away: the fifth play gets voice 0 and the sixth
  // voice 1.
  for (int i = 0; i < 6; ++i) {
    handles.push_back(mPool.Play("hit"));
    mPool.Update(0.1f);
  }
  EXPECT_EQ(PlayedVoices(), (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_EQ(mPool.busySources(), 4);
  // The first two were cut off by the fifth and sixth; their handles no longer control anything.
  EXPECT_FALSE(mPool.IsPlaying(handles[0]));
  EXPECT_FALSE(mPool.IsPlaying(handles[1]));
  // This one runs on voice 0, the same voice handles[0] had. A handle therefore has to tell plays
  // apart and not just voices.
  EXPECT_TRUE(mPool.IsPlaying(handles[4]));
  mDevice.ClearCalls();
  // If a dead handle still reached the device, this would cut off the fifth sound, which now owns
  // the voice.
  mPool.Stop(handles[0]);
  mPool.SetVolume(handles[1], 0.1f);
  EXPECT_TRUE(mDevice.calls().empty());
  EXPECT_TRUE(mPool.IsPlaying(handles[4]));
}

TEST_F(SoundPoolTest, SourcesFreeWhenTheirClipHasRunOutAtItsPitch) {
  // A sound lasts its clip length divided by its pitch: 1 s here and 0.5 s for the next one. The
  // updates bring the clock to 0.45, 0.55 and 1.05 s, just before and just after those ends.
  const VoiceHandle normal = mPool.Play("hit", 1.0f, 1.0f);
  const VoiceHandle fast = mPool.Play("hit", 1.0f, 2.0f);  // half as long
  mPool.Update(0.45f);
  EXPECT_TRUE(mPool.IsPlaying(fast));
  mPool.Update(0.1f);
  EXPECT_FALSE(mPool.IsPlaying(fast));
  EXPECT_TRUE(mPool.IsPlaying(normal));
  mPool.Update(0.5f);
  EXPECT_FALSE(mPool.IsPlaying(normal));
  EXPECT_EQ(mPool.busySources(), 0);
  // Bad frame times change nothing.
  const VoiceHandle h = mPool.Play("hit");
  // NaN would spoil any running time it was added to, and a negative step would turn the clock
  // back. Both are ignored.
  mPool.Update(std::numeric_limits<float>::quiet_NaN());
  mPool.Update(-5.0f);
  EXPECT_TRUE(mPool.IsPlaying(h));
}

TEST_F(SoundPoolTest, FreeSourcesAreTakenRoundRobinSoTailsAreNotCut) {
  mPool.Play("hit");
  mPool.Update(2.0f);  // voice 0 is free again
  // Voice 0 is free, yet this goes to voice 1: the search carries on after the voice used last and
  // does not begin at 0 again.
  mPool.Play("hit");
  mPool.Play("hit");
  EXPECT_EQ(PlayedVoices(), (std::vector<int>{0, 1, 2}));
}

TEST_F(SoundPoolTest, LoopsOutliveTheirClipAndAreTakenLast) {
  const Clip* hit = mClips.Find("hit");
  const VoiceHandle loop = mPool.Play(*hit, {.volume = 1.0f, .pitch = 1.0f, .loop = true});
  mPool.Update(10.0f);
  EXPECT_TRUE(mPool.IsPlaying(loop));
  // The first three coins fill voices 1 to 3. For the fourth all are busy, and it takes voice 1
  // although the loop on voice 0 is older. No update runs between the coins, so they start at the
  // same clock time and the order of the plays has to decide which is oldest.
  for (int i = 0; i < 4; ++i) mPool.Play("coin");
  EXPECT_TRUE(mPool.IsPlaying(loop));  // the fourth coin took the oldest one-shot instead
  EXPECT_EQ(PlayedVoices(), (std::vector<int>{0, 1, 2, 3, 1}));
  mPool.Stop(loop);
  EXPECT_FALSE(mPool.IsPlaying(loop));
  // Only the loop's explicit stop is recorded. Taking voice 1 from the first coin sent a new Play
  // without a Stop.
  EXPECT_EQ(mDevice.CallsOf(Kind::Stop).size(), 1u);
}

TEST_F(SoundPoolTest, EffectsOffStopsWhatPlaysAndDropsLaterPlays) {
  const VoiceHandle before = mPool.Play("hit");
  mPool.SetEffectsOn(false);
  EXPECT_FALSE(mPool.IsPlaying(before));
  // One call silences the whole device, not one Stop for each voice.
  EXPECT_EQ(mDevice.CallsOf(Kind::StopAll).size(), 1u);
  EXPECT_FALSE(mPool.Play("coin"));
  // Playing by clip has to obey the switch just as playing by name does.
  EXPECT_FALSE(mPool.Play(*mClips.Find("coin")));
  EXPECT_EQ(Plays().size(), 1u);
  EXPECT_EQ(mPool.busySources(), 0);
  mPool.SetEffectsOn(true);
  EXPECT_TRUE(mPool.Play("coin"));
  // The first hit and the new coin. Switching on does not bring back the sound that was cut off.
  EXPECT_EQ(Plays().size(), 2u);
}

TEST_F(SoundPoolTest, MasterEffectVolumeAppliesToEffectsPlayingNow) {
  const VoiceHandle a = mPool.Play("hit", 0.5f);
  const VoiceHandle b = mPool.Play("coin", 1.0f);
  // Leaves voice 1 idle, so the master change below must send it nothing.
  mPool.Stop(b);
  mDevice.ClearCalls();
  mPool.SetEffectVolume(0.5f);
  const auto volumes = mDevice.CallsOf(Kind::SetVolume);
  ASSERT_EQ(volumes.size(), 1u);  // only the one still playing
  EXPECT_EQ(volumes[0].voice, 0);
  // Own volume 0.5 times master 0.5.
  EXPECT_FLOAT_EQ(volumes[0].volume, 0.25f);
  // Sets the sound's own volume. The master still applies, so the device gets 1.0 * 0.5 = 0.5.
  mPool.SetVolume(a, 1.0f);
  EXPECT_FLOAT_EQ(mDevice.CallsOf(Kind::SetVolume).back().volume, 0.5f);
}

TEST_F(SoundPoolTest, UnknownClipsPlayNothing) {
  EXPECT_FALSE(mPool.Play("no such clip"));
  mPool.PlayMusic("no such music");
  // An unknown name is dropped before any device call, not even a stop or a pause.
  EXPECT_TRUE(mDevice.calls().empty());
  EXPECT_TRUE(mPool.musicClip().empty());
}

TEST_F(SoundPoolTest, MusicVolumeIsTrackTimesMaster) {
  mPool.SetMusicVolume(0.5f);
  mPool.PlayMusic("bgm", 0.8f);
  auto starts = mDevice.CallsOf(Kind::MusicPlay);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].clip, "bgm");
  EXPECT_FLOAT_EQ(starts[0].volume, 0.4f);
  EXPECT_FALSE(starts[0].paused);
  // The track volume is replaced and not multiplied onto the earlier 0.8. Going back to 1.0 below
  // therefore gives 1.0 * 0.5 = 0.5, the master alone.
  mPool.SetMusicTrackVolume(0.0f);  // ducked under a video
  EXPECT_FLOAT_EQ(mDevice.musicVolume(), 0.0f);
  mPool.SetMusicTrackVolume(1.0f);
  EXPECT_FLOAT_EQ(mDevice.musicVolume(), 0.5f);
}

TEST_F(SoundPoolTest, MusicOffPausesAndOnResumes) {
  mPool.PlayMusic("bgm");
  EXPECT_TRUE(mDevice.musicAudible());
  mPool.SetMusicOn(false);
  EXPECT_TRUE(mDevice.musicPaused());
  // Pausing keeps the clip on the device, which is what lets it resume.
  EXPECT_EQ(mDevice.musicClip(), "bgm");
  mPool.SetMusicOn(true);
  EXPECT_TRUE(mDevice.musicAudible());
  EXPECT_EQ(mDevice.CallsOf(Kind::MusicPause).size(), 1u);
  EXPECT_EQ(mDevice.CallsOf(Kind::MusicResume).size(), 1u);
  EXPECT_EQ(mDevice.CallsOf(Kind::MusicPlay).size(), 1u);  // resumed, not restarted
}

TEST_F(SoundPoolTest, MusicStartedWhileOffWaitsPausedUntilSwitchedOn) {
  mPool.SetMusicOn(false);
  EXPECT_TRUE(mDevice.calls().empty());  // nothing to pause yet
  mPool.PlayMusic("bgm");
  const auto starts = mDevice.CallsOf(Kind::MusicPlay);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(starts[0].paused);
  EXPECT_FALSE(mDevice.musicAudible());
  // The pool's own answer has to agree with the device's state, before and after the switch.
  EXPECT_FALSE(mPool.musicAudible());
  mPool.SetMusicOn(true);
  EXPECT_TRUE(mDevice.musicAudible());
  EXPECT_TRUE(mPool.musicAudible());
}

TEST_F(SoundPoolTest, StopMusicSilencesIt) {
  mPool.PlayMusic("bgm");
  mPool.StopMusic();
  EXPECT_TRUE(mPool.musicClip().empty());
  EXPECT_TRUE(mDevice.musicClip().empty());
  // With no clip set, the switch must not send a pause to the device.
  mPool.SetMusicOn(false);  // nothing left to pause
  EXPECT_TRUE(mDevice.CallsOf(Kind::MusicPause).empty());
}

TEST_F(SoundPoolTest, PrepareAllReadiesEveryLibraryClip) {
  mPool.PrepareAll();
  // One call for each of the four clips, the one used as music included.
  EXPECT_EQ(mDevice.CallsOf(Kind::Prepare).size(), mClips.size());
}

TEST(NullAudioDeviceTest, KeepsOnlyTheLatestCallsButCountsAll) {
  // Two voices and a log of three calls.
  NullAudioDevice device(2, 3);
  const Clip clip("c", 1000, std::vector<int16_t>(10, 1));
  // Volumes run from 0.0 to 0.4, so they tell which calls were kept. The log drops 0.0 and 0.1,
  // which leaves 0.2 in front, while the total still says 5.
  for (int i = 0; i < 5; ++i) device.Play(i % 2, clip, {.volume = i / 10.0f});
  EXPECT_EQ(device.totalCalls(), 5u);
  ASSERT_EQ(device.calls().size(), 3u);
  EXPECT_FLOAT_EQ(device.calls().front().volume, 0.2f);
  device.Play(7, clip, {});  // no such voice
  device.Play(0, Clip("empty", 1000, {}), {});
  // Refused plays are neither logged nor counted.
  EXPECT_EQ(device.totalCalls(), 5u);
}

}  // namespace
