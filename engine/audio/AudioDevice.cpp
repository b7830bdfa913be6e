/*
 * Picks the sound output and keeps volume, pitch and pan in range. CreateAudioDevice tries the
 * mixer unless muted and falls back to the silent device whenever none was opened, so the result
 * holds a device either way. The clamps test for NaN first because std::clamp would let it
 * through.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/core/log/Log.h"

namespace eng::audio {

const char* AudioBackendName(AudioBackend backend) {
  switch (backend) {
    case AudioBackend::SdlMixer:
      return "sdl_mixer";
    case AudioBackend::Null:
      return "null";
  }
  return "unknown";
}

float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

float ClampPitch(float pitch) { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch); }

float ClampPan(float pan) { return std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f); }

// A pan of 0.5 gives left 0.5 and right min(1, 1.5) = 1: the cap means neither channel is ever
// boosted.
void PanGains(float pan, float* left, float* right) {
  const float p = ClampPan(pan);
  *left = std::min(1.0f, 1.0f - p);
  *right = std::min(1.0f, 1.0f + p);
}

AudioDeviceResult CreateAudioDevice(const AudioConfig& config) {
  AudioDeviceResult result;
  if (config.mute) {
    result.fallbackReason = "muted";
  } else {
    std::string why;
    result.device = SdlMixerDevice::Open(config, &why);
    // The reason must not stay empty, because fellBack() reads an empty one as success.
    if (!result.device) result.fallbackReason = why.empty() ? "no sound device" : why;
  }
  if (!result.device) {
    Log::Info("audio: playing silently ({})", result.fallbackReason);
    result.device = std::make_unique<NullAudioDevice>(config.voices);
  }
  return result;
}

}  // namespace eng::audio
