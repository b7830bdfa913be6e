/*
 * Builds a clip by adjusting odd arguments instead of failing, and stamps it from a process-wide
 * counter.
 */
#include "engine/audio/Clip.h"

#include <atomic>

namespace eng::audio {
namespace {
// Relaxed order is enough: fetch_add alone keeps the numbers distinct, and no other data is
// published through it.
std::atomic<uint64_t> gNextSerial{1};
}

Clip::Clip(std::string name, int sampleRate, std::vector<int16_t> samples, int channels)
    : mName(std::move(name)),
      mSampleRate(sampleRate > 0 ? sampleRate : kClipSampleRate),
      mChannels(channels == 2 ? 2 : 1),
      mSamples(std::move(samples)),
      mSerial(gNextSerial.fetch_add(1, std::memory_order_relaxed)) {
  if (mChannels == 2 && mSamples.size() % 2 != 0) mSamples.pop_back();
}

}  // namespace eng::audio
