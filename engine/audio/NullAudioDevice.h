#pragma once
// The device without a device: nothing is heard, every call is recorded (after clamping, exactly as
// a real backend would take it) so tests can check what would have been played. Only the most
// recent `keepCalls` calls are kept, so hours of headless play do not pile up memory.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng::audio {

struct AudioCall {
  enum class Kind : uint8_t {
    Prepare,
    Play,
    SetVolume,
    Stop,
    StopAll,
    MusicPlay,
    MusicVolume,
    MusicPause,
    MusicResume,
    MusicStop,
  };
  Kind kind = Kind::Play;
  int voice = -1;       // effect calls; -1 for the others
  std::string clip{};   // Prepare, Play, MusicPlay
  float volume = 0;     // Play, SetVolume, MusicPlay, MusicVolume
  float pitch = 1;      // Prepare, Play
  bool loop = false;    // Play
  float pan = 0;        // Play
  bool paused = false;  // MusicPlay
};

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(int voices = 16, size_t keepCalls = 4096);

  AudioBackend backend() const override { return AudioBackend::Null; }
  int voiceCount() const override { return mVoices; }
  bool needsSamples() const override { return false; }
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

  // --- Recording ---
  const std::deque<AudioCall>& calls() const { return mCalls; }
  std::vector<AudioCall> CallsOf(AudioCall::Kind kind) const;
  uint64_t totalCalls() const { return mTotal; }  // including those no longer kept
  void ClearCalls() { mCalls.clear(); }

  // --- What a listener would hear now ---
  const std::string& musicClip() const { return mMusicClip; }  // empty when stopped
  bool musicAudible() const { return !mMusicClip.empty() && !mMusicPaused; }
  bool musicPaused() const { return mMusicPaused; }
  float musicVolume() const { return mMusicVolume; }

 private:
  bool ValidVoice(int voice) const { return voice >= 0 && voice < mVoices; }
  void Record(AudioCall call);

  int mVoices;
  size_t mKeep;
  std::deque<AudioCall> mCalls;
  uint64_t mTotal = 0;
  std::string mMusicClip;
  bool mMusicPaused = false;
  float mMusicVolume = 0;
};

}  // namespace eng::audio
