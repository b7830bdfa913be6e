#pragma once
// The sound card through SDL_mixer. Effects play on mixer channels 0..voices-1, the music on one
// more channel of its own. A clip is converted to the device's format once per pitch and cached
// (pitch works by resampling: the clip is read as if recorded at rate × pitch), so a Play is only a
// cache lookup and a channel start. Pitches are rounded to hundredths to keep the cache small; the
// least recently used conversion that is not playing is dropped beyond kCacheLimit entries.
//
// SDL_mixer is process-wide, so only one device can be open at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace eng::audio {

class SdlMixerDevice final : public AudioDevice {
 public:
  static constexpr size_t kCacheLimit = 96;

  // Null, with the reason in `error`, when the device cannot be used (see AudioConfig).
  static std::unique_ptr<SdlMixerDevice> Open(const AudioConfig& config, std::string* error);
  ~SdlMixerDevice() override;
  SdlMixerDevice(const SdlMixerDevice&) = delete;
  SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

  AudioBackend backend() const override { return AudioBackend::SdlMixer; }
  int voiceCount() const override { return mVoices; }
  void Prepare(const Clip& clip, float pitch) override;
  void Play(int voice, const Clip& clip, const VoiceParams& params) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  void StopAll() override;
  void PlayMusic(const Clip& clip, float volume, bool paused) override;
  void SetMusicVolume(float volume) override;
  void PauseMusic() override;
  void ResumeMusic() override;
  void StopMusic() override;

  // What the device settled on.
  int outputRate() const { return mRate; }
  int outputChannels() const { return mChannels; }
  const std::string& driverName() const { return mDriver; }
  size_t cachedConversions() const { return mCache.size(); }
  bool IsVoicePlaying(int voice) const;  // as the mixer sees it
  bool IsMusicPlaying() const;           // started and not paused

 private:
  struct Converted;
  SdlMixerDevice(int voices, int rate, uint16_t format, int channels, std::string driver);
  Mix_Chunk* Chunk(const Clip& clip, float pitch);
  bool InUse(const Mix_Chunk* chunk) const;
  void MakeRoom();
  bool ValidVoice(int voice) const { return voice >= 0 && voice < mVoices; }

  int mVoices;
  int mMusicChannel;
  int mRate;
  uint16_t mFormat;
  int mChannels;
  std::string mDriver;
  std::vector<std::unique_ptr<Converted>> mCache;
  uint64_t mUseClock = 0;
  Mix_Chunk* mMusicChunk = nullptr;  // the music clip, whether playing, paused or waiting
  bool mMusicStarted = false;        // false while a paused start waits for its first resume
  bool mMusicPaused = false;
  float mMusicVolume = 1.0f;
};

}  // namespace eng::audio
