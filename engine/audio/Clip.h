#pragma once
// A sound clip: 16-bit signed PCM, interleaved when it has more than one channel. Clips are immutable
// once made, so a device may cache converted copies keyed by serial() without ever going stale.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng::audio {

inline constexpr int kClipSampleRate = 44100;  // every built-in clip uses it

class Clip {
 public:
  // `channels` 1 (mono) or 2 (stereo); other values are taken as 1. `sampleRate` below 1 becomes
  // kClipSampleRate. A trailing partial frame of a stereo clip is dropped.
  Clip(std::string name, int sampleRate, std::vector<int16_t> samples, int channels = 1);

  const std::string& name() const { return mName; }
  int sampleRate() const { return mSampleRate; }
  int channels() const { return mChannels; }
  std::span<const int16_t> samples() const { return mSamples; }
  size_t frameCount() const { return mSamples.size() / static_cast<size_t>(mChannels); }
  double lengthSeconds() const { return static_cast<double>(frameCount()) / mSampleRate; }
  bool empty() const { return mSamples.empty(); }
  // Unique per constructed clip (copies share it: their samples are the same).
  uint64_t serial() const { return mSerial; }

 private:
  std::string mName;
  int mSampleRate;
  int mChannels;
  std::vector<int16_t> mSamples;
  uint64_t mSerial;
};

}  // namespace eng::audio
