#pragma once
// A device that mixes by itself instead of playing: every voice is rendered into a stereo 16-bit
// buffer as the frames go by (Advance), with the same volume, pan, pitch and loop rules as the
// sound card, and saturation where the sum leaves the 16-bit range — so what it writes is what a
// player would hear. Used to listen to a scripted battle and to check the mix in tests.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng::audio {

class OfflineMixerDevice final : public AudioDevice {
 public:
  explicit OfflineMixerDevice(int voices = 16, int rate = kClipSampleRate);

  AudioBackend backend() const override { return AudioBackend::Null; }
  int voiceCount() const override { return static_cast<int>(mVoices.size()); }
  void Prepare(const Clip&, float) override {}
  void Play(int voice, const Clip& clip, const VoiceParams& params) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  void StopAll() override;
  void PlayMusic(const Clip& clip, float volume, bool paused) override;
  void SetMusicVolume(float volume) override;
  void PauseMusic() override;
  void ResumeMusic() override;
  void StopMusic() override;
  void Advance(float seconds) override;

  // Renders this many frames now (Advance does it for the frame's time).
  void Render(size_t frames);
  int rate() const { return mRate; }
  const std::vector<int16_t>& output() const { return mOut; }  // interleaved left, right
  size_t outputFrames() const { return mOut.size() / 2; }
  // Samples of the output that hit the 16-bit limit (the mix was too loud there).
  uint64_t clippedSamples() const { return mClipped; }
  double musicPosition() const;  // seconds into the music clip; 0 without music
  bool musicPlaying() const { return mMusic.clip != nullptr && !mMusicPaused; }
  bool voicePlaying(int voice) const;

  // The output as a 16-bit stereo WAV file; false when it cannot be written.
  bool WriteWav(const std::filesystem::path& path) const;

 private:
  struct Voice {
    const Clip* clip = nullptr;  // the library keeps it alive
    double position = 0;         // in the clip's frames
    double step = 1;             // clip frames per output frame (rate and pitch)
    float volume = 1;
    float left = 1;
    float right = 1;
    bool loop = false;
  };
  void MixVoice(Voice& v, float* mix, size_t frames);

  int mRate;
  std::vector<Voice> mVoices;
  Voice mMusic;
  bool mMusicPaused = false;
  double mOwed = 0;  // part of a frame not rendered yet
  std::vector<int16_t> mOut;
  uint64_t mClipped = 0;
};

// Writes interleaved 16-bit samples as a WAV file.
bool WriteWavFile(const std::filesystem::path& path, int rate, int channels,
                  const std::vector<int16_t>& samples);

}  // namespace eng::audio
