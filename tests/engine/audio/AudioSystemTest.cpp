// The sound service through the eng::Audio calls game code makes, on the recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace eng;
using Kind = audio::AudioCall::Kind;

namespace {
// Gives each test a fresh world with the silent sound system installed. The two raw pointers are
// only borrowed and are not freed here. They are set in the constructor body, when the world
// member already exists.
struct AudioWorld {
  AudioWorld() {
    system = AudioSystem::InstallSilent(world.engine());
    recorder = system->nullDevice();
    recorder->ClearCalls();  // start-up preparation is not what the tests look at
  }
  size_t Count(Kind kind) const { return recorder->CallsOf(kind).size(); }

  gs::test::TestWorld world;
  AudioSystem* system = nullptr;
  audio::NullAudioDevice* recorder = nullptr;
};
}  // namespace

TEST(AudioSystem, EffectsReachTheDeviceAndTheSwitchDropsThem) {
  AudioWorld w;
  ASSERT_NE(w.recorder, nullptr);
  const audio::VoiceHandle merge = Audio::Play("merge", 0.5f, 1.5f);
  EXPECT_TRUE(Audio::IsPlaying(merge));
  const auto plays = w.recorder->CallsOf(Kind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "merge");
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
  EXPECT_FALSE(plays[0].loop);

  // The volume passed to Play is remembered apart from the master, so a running voice can be
  // rescaled: 0.5 * 0.5 = 0.25.
  Audio::SetEffectVolume(0.5f);
  EXPECT_FLOAT_EQ(w.recorder->CallsOf(Kind::SetVolume).back().volume, 0.25f) << "the playing merge follows";
  Audio::Play("coin", 0.5f);
  EXPECT_FLOAT_EQ(w.recorder->CallsOf(Kind::Play).back().volume, 0.25f) << "own volume × master";

  Audio::SetEffectsOn(false);
  EXPECT_FALSE(Audio::effectsOn());
  EXPECT_FALSE(Audio::IsPlaying(merge)) << "switching off stops what plays";
  EXPECT_FALSE(Audio::Play("hit"));
  // Still the merge and the coin. The refused hit never got as far as the device.
  EXPECT_EQ(w.Count(Kind::Play), 2u);
  Audio::SetEffectsOn(true);
  EXPECT_TRUE(Audio::Play("hit"));
  EXPECT_FALSE(Audio::Play("no_such_clip"));
  // The hit after switching on is the third play. The unknown name adds none.
  EXPECT_EQ(w.Count(Kind::Play), 3u);
}

TEST(AudioSystem, OneShotsEndOnTheUnscaledClockLoopsDoNot) {
  AudioWorld w;
  Time::SetTimeScale(0);  // a paused game still lets its sounds end
  const audio::VoiceHandle coin = Audio::Play("coin");
  const audio::VoiceHandle hum = Audio::PlayLoop("roll", 0.7f);
  EXPECT_TRUE(w.recorder->CallsOf(Kind::Play).back().loop);
  const double length = w.system->clips().Find("coin")->lengthSeconds();
  // Counts 30 frames to the second. The cast drops the fraction and the two extra frames make up
  // for it: a clip of 0.25 s gives 7.5, cut to 7, plus 2 is 9.
  w.world.Frames(static_cast<int>(length * 30) + 2);
  EXPECT_FALSE(Audio::IsPlaying(coin));
  EXPECT_TRUE(Audio::IsPlaying(hum));
  Audio::Stop(hum);
  EXPECT_FALSE(Audio::IsPlaying(hum));
  // Only the explicit stop of the loop reaches the device. The coin ran out by itself and needed
  // no Stop call.
  EXPECT_EQ(w.Count(Kind::Stop), 1u);
  // The time scale is set through a static call and not on this test's world, so it is put back
  // for the tests that follow.
  Time::SetTimeScale(1);
}

TEST(AudioSystem, MusicSwitchPausesAndResumesAndANewLoopWaitsWhileOff) {
  AudioWorld w;
  Audio::PlayMusic("bgm", 0.8f);
  EXPECT_EQ(w.recorder->musicClip(), "bgm");
  EXPECT_TRUE(w.recorder->musicAudible());
  Audio::SetMusicOn(false);
  EXPECT_TRUE(w.recorder->musicPaused());
  EXPECT_FALSE(Audio::musicAudible());
  Audio::SetMusicOn(true);
  EXPECT_TRUE(w.recorder->musicAudible());
  // Switching back on resumes the loop where it was paused. It does not start it again.
  EXPECT_EQ(w.Count(Kind::MusicResume), 1u);

  Audio::SetMusicOn(false);
  Audio::PlayMusic("bgm");
  const auto starts = w.recorder->CallsOf(Kind::MusicPlay);
  // One start from the top of the test and one from the line above: playing the same clip again is
  // a new start, even while music is off.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_TRUE(starts.back().paused) << "set while off: waits paused at its start";
  // The track volume gets through to the device even while the music is paused.
  Audio::SetMusicTrackVolume(0);
  EXPECT_FLOAT_EQ(w.recorder->musicVolume(), 0.0f);
  Audio::StopMusic();
  EXPECT_EQ(w.recorder->musicClip(), "");
}

// Here the world is built without installing a sound system. The names used are ones that do play
// in the tests above, so the silence comes from the absent system and not from an unknown clip.
// Both the music and the effects must then report themselves as off.
TEST(AudioSystem, WithoutTheSystemEveryCallIsSilent) {
  gs::test::TestWorld world;
  EXPECT_FALSE(Audio::available());
  EXPECT_FALSE(Audio::Play("merge"));
  Audio::PlayMusic("bgm");
  Audio::SetMusicOn(false);
  EXPECT_FALSE(Audio::musicAudible());
  EXPECT_FALSE(Audio::effectsOn());
}

TEST(AudioSystem, TheRecordingDeviceNeverMakesAClip) {
  AudioWorld w;
  // Made clips are shared by the whole process; earlier tests may have made some.
  std::vector<std::string> made_before;
  // Records which clips exist already, so the test compares before and after and does not depend
  // on which tests ran earlier. Both passes walk the same names in the same order, so the two
  // lists can be compared directly.
  for (const std::string& name : w.system->clips().Names())
    if (w.system->clips().IsMade(name)) made_before.push_back(name);
  Audio::Play("explosion");
  Audio::PlayMusic("bgm");
  // Lets frames pass, so that a clip made later than the Play call itself would be noticed too.
  w.world.Seconds(2);
  EXPECT_EQ(w.Count(Kind::Play), 1u);
  EXPECT_EQ(w.recorder->musicClip(), "bgm");
  std::vector<std::string> made_after;
  for (const std::string& name : w.system->clips().Names())
    if (w.system->clips().IsMade(name)) made_after.push_back(name);
  EXPECT_EQ(made_after, made_before);
}
