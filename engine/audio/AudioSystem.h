#pragma once
// The engine's sound service: owns the audio device, the clip library (the built-in set, which
// the game may extend) and the pool of sources, and advances the pool's clock every frame on the
// unscaled clock — a paused game still lets its sounds end. Game code plays through eng::Audio.
//
// Install once per Engine. With config.mute (headless runs, --mute, tests) or without a usable
// sound card the device is the Null one, which records every call.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SoundPool.h"
#include "engine/core/Engine.h"

namespace eng {

namespace audio {
class NullAudioDevice;
}

class AudioSystem final : public Subsystem {
 public:
  // Returns the one already installed, if any.
  static AudioSystem* Install(Engine& engine, const audio::AudioConfig& config);
  // The Null device: nothing heard, every call recorded.
  static AudioSystem* InstallSilent(Engine& engine);
  // A device of the caller's (the offline mixer that renders to a file).
  static AudioSystem* InstallWithDevice(Engine& engine, std::unique_ptr<audio::AudioDevice> device);
  static AudioSystem* Instance() { return sInstance; }

  explicit AudioSystem(const audio::AudioConfig& config);
  explicit AudioSystem(std::unique_ptr<audio::AudioDevice> device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void AfterRoutines(float dt, float unscaled_dt) override;

  audio::AudioDevice& device() { return *mDevice; }
  audio::SoundPool& pool() { return *mPool; }
  audio::ClipLibrary& clips() { return mClips; }
  // The recording device when there is no sound card (tests read what was played); else null.
  audio::NullAudioDevice* nullDevice();

  // The built-in clips, synthesized once per process (tens of milliseconds) and shared.
  static const audio::ClipLibrary& BuiltinClips();

 private:
  static AudioSystem* sInstance;
  std::unique_ptr<audio::AudioDevice> mDevice;
  audio::ClipLibrary mClips;
  std::unique_ptr<audio::SoundPool> mPool;
};

}  // namespace eng
