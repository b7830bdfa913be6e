/*
 * Exercises the device factory and the SDL_mixer device with real mixing but no sound card. Each
 * mixer test opens its own device through CreateAudioDevice, asserts that the backend is SdlMixer
 * and only then casts the result down to reach the conversion cache and voice queries. The result
 * owns the device, so it has to stay in scope while the mixer reference is used. Only one mixer
 * device can be open at a time, so a test also relies on the one before it having released its
 * own.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/audio/SoundPool.h"

namespace {

using eng::audio::AudioBackend;
using eng::audio::AudioConfig;
using eng::audio::Clip;
using eng::audio::CreateAudioDevice;
using eng::audio::SdlMixerDevice;

// SDL's dummy driver runs the whole mixer path without a sound card.
AudioConfig DummyDriver(bool accept) {
  AudioConfig config;
  config.driver = "dummy";
  config.acceptSilentDrivers = accept;
  config.voices = 8;
  return config;
}

// A rising ramp that repeats every 100 frames, from -10000 up to 99 * 200 - 10000 = 9800, which is
// 441 Hz at this rate. The default 4410 frames last 0.1 s, so tests that check a voice later play
// it looped.
Clip Tone(const char* name, size_t frames = 4410) {
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>((i % 100) * 200 - 10000);
  return Clip(name, 44100, std::move(samples));
}

TEST(AudioDeviceTest, NoUsableDeviceFallsBackToNull) {
  struct Case {
    const char* what;
    AudioConfig config;
  };
  AudioConfig muted;
  muted.mute = true;
  muted.voices = 5;
  AudioConfig unknown;
  unknown.driver = "no-such-driver";
  const Case cases[] = {{"muted", muted}, {"silent driver", DummyDriver(false)}, {"unknown driver", unknown}};
  for (const Case& c : cases) {
    auto result = CreateAudioDevice(c.config);
    // An assert, because the lines below dereference the device. Falling back still has to hand
    // out a working object, never null.
    ASSERT_NE(result.device, nullptr) << c.what;
    EXPECT_EQ(result.device->backend(), AudioBackend::Null) << c.what;
    EXPECT_TRUE(result.fellBack()) << c.what;
  }
  // The null device takes over the voice count of the config it stands in for, so code that shares
  // out voices sees the same number.
  EXPECT_EQ(CreateAudioDevice(muted).device->voiceCount(), 5);
}

TEST(AudioDeviceTest, MixerDeviceOpensOnceAndCachesConversionsPerPitch) {
  auto result = CreateAudioDevice(DummyDriver(true));
  ASSERT_EQ(result.device->backend(), AudioBackend::SdlMixer) << result.fallbackReason;
  auto& mixer = static_cast<SdlMixerDevice&>(*result.device);
  EXPECT_EQ(mixer.voiceCount(), 8);
  EXPECT_GT(mixer.outputRate(), 0);

  // SDL_mixer has one output per process: a second device is refused while the first is open.
  EXPECT_EQ(CreateAudioDevice(DummyDriver(true)).device->backend(), AudioBackend::Null);

  const Clip a = Tone("a");
  // Prepare makes the conversion that the Play below then finds in the cache, so the two together
  // still count as one entry.
  mixer.Prepare(a, 1.0f);
  mixer.Play(0, a, {.volume = 1.0f, .pitch = 1.0f, .loop = true});
  EXPECT_EQ(mixer.cachedConversions(), 1u);
  mixer.Play(1, a, {.volume = 1.0f, .pitch = 1.001f, .loop = true});  // rounds to the same pitch
  EXPECT_EQ(mixer.cachedConversions(), 1u);
  mixer.Play(2, a, {.volume = 0.5f, .pitch = 1.5f, .loop = true});
  EXPECT_EQ(mixer.cachedConversions(), 2u);
  EXPECT_TRUE(mixer.IsVoicePlaying(0));
  EXPECT_TRUE(mixer.IsVoicePlaying(2));
  mixer.Stop(2);
  EXPECT_FALSE(mixer.IsVoicePlaying(2));
  mixer.StopAll();
  EXPECT_FALSE(mixer.IsVoicePlaying(0));

  // Bad input is skipped.
  mixer.Play(-1, a, {});
  // The device was opened with 8 voices, so 99 lies past the end just as -1 lies before the start.
  mixer.Play(99, a, {});
  mixer.Play(3, Clip("empty", 44100, {}), {});
  EXPECT_FALSE(mixer.IsVoicePlaying(3));
}

TEST(AudioDeviceTest, MixerCacheStaysBoundedAndSparesPlayingSounds) {
  auto result = CreateAudioDevice(DummyDriver(true));
  ASSERT_EQ(result.device->backend(), AudioBackend::SdlMixer) << result.fallbackReason;
  auto& mixer = static_cast<SdlMixerDevice&>(*result.device);
  // Converted first and looped, so it is the oldest cache entry and still in use when the cache
  // has to make room.
  const Clip held = Tone("held");
  mixer.Play(0, held, {.volume = 1.0f, .pitch = 1.0f, .loop = true});
  const Clip shortClip = Tone("short", 64);
  // Asks for 150 pitches, from 0.50 to 0.5 + 149 * 0.01 = 1.99, to push the cache against its
  // limit.
  for (int i = 0; i < 150; ++i) mixer.Prepare(shortClip, 0.5f + i * 0.01f);
  EXPECT_LE(mixer.cachedConversions(), SdlMixerDevice::kCacheLimit);
  EXPECT_TRUE(mixer.IsVoicePlaying(0));  // its conversion was not dropped under it
}

TEST(AudioDeviceTest, MixerMusicStartsPausedAndResumes) {
  auto result = CreateAudioDevice(DummyDriver(true));
  ASSERT_EQ(result.device->backend(), AudioBackend::SdlMixer) << result.fallbackReason;
  auto& mixer = static_cast<SdlMixerDevice&>(*result.device);
  const Clip music = Tone("music", 44100);
  // The last argument asks for a paused start, so nothing is heard until ResumeMusic.
  mixer.PlayMusic(music, 0.7f, true);
  EXPECT_FALSE(mixer.IsMusicPlaying());
  mixer.ResumeMusic();
  EXPECT_TRUE(mixer.IsMusicPlaying());
  mixer.PauseMusic();
  EXPECT_FALSE(mixer.IsMusicPlaying());
  mixer.ResumeMusic();
  EXPECT_TRUE(mixer.IsMusicPlaying());
  mixer.StopAll();  // effects only
  EXPECT_TRUE(mixer.IsMusicPlaying());
  mixer.StopMusic();
  EXPECT_FALSE(mixer.IsMusicPlaying());
  mixer.ResumeMusic();  // nothing to resume
  EXPECT_FALSE(mixer.IsMusicPlaying());
}

TEST(AudioDeviceTest, PoolDrivesTheMixerWithTheBuiltinSet) {
  auto result = CreateAudioDevice(DummyDriver(true));
  ASSERT_EQ(result.device->backend(), AudioBackend::SdlMixer) << result.fallbackReason;
  // Declared before the pool, as is the device, because the pool works on both by reference and
  // must be destroyed first.
  static const eng::audio::ClipLibrary library = eng::audio::ClipLibrary::Builtin();
  eng::audio::SoundPool pool(*result.device, library);
  pool.PrepareAll();
  auto& mixer = static_cast<SdlMixerDevice&>(*result.device);
  // One conversion for each clip, the music loop included.
  EXPECT_EQ(mixer.cachedConversions(), library.size());
  // Twenty plays on 8 voices with no update in between: from the ninth on, the pool has to take
  // over busy voices, and each play must still return a valid handle.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(pool.Play("explosion", 0.5f, 0.9f + 0.01f * i));
  pool.PlayMusic("bgm");
  EXPECT_TRUE(mixer.IsMusicPlaying());
  pool.SetMusicOn(false);
  EXPECT_FALSE(mixer.IsMusicPlaying());
}

}  // namespace
