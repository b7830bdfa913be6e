/*
 * Builds the device, clip library and pool as one engine subsystem and publishes it through
 * sInstance. The install functions return an existing subsystem before making a new one. Both
 * constructors end in the one that takes a device, where null becomes the silent device.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"

namespace eng {

AudioSystem* AudioSystem::sInstance = nullptr;

const audio::ClipLibrary& AudioSystem::BuiltinClips() {
  // Never deleted, so it stays usable during static destruction; the language runs the
  // initialization once even if several threads arrive together.
  static const audio::ClipLibrary* clips = new audio::ClipLibrary(audio::ClipLibrary::Builtin());
  return *clips;
}

AudioSystem* AudioSystem::Install(Engine& engine, const audio::AudioConfig& config) {
  if (AudioSystem* s = engine.GetSubsystem<AudioSystem>()) return s;
  return engine.AddSubsystem(std::make_unique<AudioSystem>(config));
}

AudioSystem* AudioSystem::InstallSilent(Engine& engine) {
  audio::AudioConfig config;
  config.mute = true;
  return Install(engine, config);
}

AudioSystem* AudioSystem::InstallWithDevice(Engine& engine, std::unique_ptr<audio::AudioDevice> device) {
  // If a system exists already, the device passed in is destroyed on return and the old one stays
  // in use.
  if (AudioSystem* s = engine.GetSubsystem<AudioSystem>()) return s;
  return engine.AddSubsystem(std::make_unique<AudioSystem>(std::move(device)));
}

AudioSystem::AudioSystem(const audio::AudioConfig& config)
    : AudioSystem(audio::CreateAudioDevice(config).device) {}

AudioSystem::AudioSystem(std::unique_ptr<audio::AudioDevice> device)
    : mDevice(device ? std::move(device) : std::make_unique<audio::NullAudioDevice>()),
      mClips(BuiltinClips()) {
  // Copied, so clips the game adds live and die with this engine.
  mPool = std::make_unique<audio::SoundPool>(*mDevice, mClips);
  // Clips are made and converted when first played: start-up pays nothing for sound.
  sInstance = this;
}

AudioSystem::~AudioSystem() {
  // Each constructed system overwrites sInstance, so an older one must not clear a newer one's
  // entry.
  if (sInstance == this) sInstance = nullptr;
  // Sounds are stopped while pool and device are both alive, then the pool goes before the device
  // it was built on.
  mPool->StopMusic();
  mPool->StopAllEffects();
  mPool.reset();
}

void AudioSystem::AfterRoutines(float, float unscaled_dt) {
  mPool->Update(unscaled_dt);
  mDevice->Advance(unscaled_dt);
}

audio::NullAudioDevice* AudioSystem::nullDevice() {
  return dynamic_cast<audio::NullAudioDevice*>(mDevice.get());
}

}  // namespace eng
