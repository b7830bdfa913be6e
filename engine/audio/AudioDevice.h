#pragma once
// The low-level sound output: a fixed set of effect voices plus one music voice. Backends:
//  SdlMixer: the sound card through SDL_mixer; clips are converted (and pitched by resampling) once
//            and cached, so playing never decodes or allocates much on the frame.
//  Null:     no device at all; records every call (headless runs, --mute, tests).
// Calls never block the frame and never fail loudly: a bad voice index or an empty clip is
// skipped, volumes and pitches are clamped. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Clip.h"

namespace eng::audio {

enum class AudioBackend : uint8_t { SdlMixer, Null };
const char* AudioBackendName(AudioBackend backend);

inline constexpr float kMinPitch = 0.25f;  // two octaves down
inline constexpr float kMaxPitch = 4.0f;   // two octaves up
inline constexpr int kMaxVoices = 64;

// 0..1; NaN counts as silence.
float ClampVolume(float volume);
// kMinPitch..kMaxPitch; NaN counts as 1 (as recorded).
float ClampPitch(float pitch);
// -1 (left) .. 1 (right); NaN counts as the centre.
float ClampPan(float pan);
// Gains of the left and right channel for a pan: the centre keeps both at 1, a side fades the
// other channel out (a balance, so a centred sound is as loud as an unpanned one).
void PanGains(float pan, float* left, float* right);

struct AudioConfig {
  bool mute = false;        // --mute: do not even look for a device
  int voices = 16;          // effect voices, 1..kMaxVoices
  int sampleRate = 44100;   // asked output rate; the device may choose another (clips are converted)
  int bufferFrames = 1024;  // device buffer in frames, 256..8192; smaller plays sooner after the call
  std::string driver;       // SDL audio driver; empty lets SDL choose (SDL_AUDIODRIVER is honoured)
  // SDL's "dummy" and "disk" drivers make no sound, so they count as no device and give Null —
  // unless this is set (tests use it to run the mixer path without a sound card).
  bool acceptSilentDrivers = false;
};

struct VoiceParams {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed: 2 is an octave up and half as long
  bool loop = false;    // until stopped
  float pan = 0.0f;     // -1 left .. 1 right
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual AudioBackend backend() const = 0;
  virtual int voiceCount() const = 0;  // effect voices are 0 .. voiceCount() - 1
  // False for a device that only notes which clip was played: it is handed silent stand-ins, so
  // nothing is synthesized for it.
  virtual bool needsSamples() const { return true; }

  // Gets the clip ready at this pitch (conversion, resampling) so its first Play is cheap. Used at
  // start-up for the whole library.
  virtual void Prepare(const Clip& clip, float pitch = 1.0f) = 0;
  // Starts `clip` on `voice`, replacing whatever the voice was playing.
  virtual void Play(int voice, const Clip& clip, const VoiceParams& params) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual void StopAll() = 0;  // every effect voice; the music is left alone

  // The music voice loops its clip until stopped. `paused` starts it paused at its beginning, so
  // that resuming later plays it from the start.
  virtual void PlayMusic(const Clip& clip, float volume, bool paused) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void PauseMusic() = 0;   // keeps the position
  virtual void ResumeMusic() = 0;  // from where it was paused
  virtual void StopMusic() = 0;

  // Moves the device's own clock on by unscaled seconds, once per frame. Only a device that mixes
  // by itself (the offline one) does anything with it.
  virtual void Advance(float /*seconds*/) {}
};

struct AudioDeviceResult {
  std::unique_ptr<AudioDevice> device;  // never null: Null when no sound device could be used
  std::string fallbackReason;           // why Null was chosen; empty when the sound card is used
  bool fellBack() const { return !fallbackReason.empty(); }
};

// The SDL_mixer device, or Null (with the reason) when muted, when there is no sound card or when
// only a silent driver is available. The reason is also logged.
AudioDeviceResult CreateAudioDevice(const AudioConfig& config);

}  // namespace eng::audio
