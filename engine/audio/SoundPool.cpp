/*
 * Tracks which of the device's voices are in use on its own clock, without asking the device. An
 * effect that can play ends in Start, which takes a source, stamps it with a new generation and
 * returns a handle; later calls resolve that handle through Find and do nothing once it has gone
 * stale. One-shots stay busy until Update has counted their time down, or until they are stopped
 * or replaced. Music takes no source: a non-empty mMusicClip marks it as current, and later volume
 * and on/off changes reach the device only then.
 */
#include "engine/audio/SoundPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/Log.h"

namespace eng::audio {
namespace {
// The low 8 bits of a handle hold the source index plus one, so at most 255 sources can be
// addressed; the upper 56 bits hold the generation.
constexpr uint64_t kIndexBits = 8;  // kMaxVoices fits
constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;
}  // namespace

SoundPool::SoundPool(AudioDevice& device, const ClipLibrary& clips)
    : mDevice(device), mClips(clips), mSources(static_cast<size_t>(std::max(1, device.voiceCount()))) {}

SoundPool::~SoundPool() = default;

int SoundPool::busySources() const {
  int n = 0;
  for (const Source& s : mSources) n += s.busy ? 1 : 0;
  return n;
}

// Only pitch 1 is prepared. A device that converts once per pitch, as SdlMixerDevice does, still
// has conversion work at the first play of another pitch.
void SoundPool::PrepareAll() {
  for (const Clip* clip : mClips.All()) mDevice.Prepare(*clip, 1.0f);
}

// The set of warned names keeps a clip requested again and again from flooding the log.
const Clip* SoundPool::Lookup(std::string_view name) {
  const Clip* clip = mDevice.needsSamples() ? mClips.Find(name) : mClips.StandIn(name);
  if (clip == nullptr && mWarnedNames.find(name) == mWarnedNames.end()) {
    mWarnedNames.emplace(name);
    Log::Warn("audio: no clip named '{}'", name);
  }
  return clip;
}

// The search starts at mNext and wraps: with 4 sources and mNext at 3 it looks at 3, 0, 1, 2.
// Taking over a busy source leaves mNext where it is.
int SoundPool::TakeSource() {
  const int count = sourceCount();
  for (int k = 0; k < count; ++k) {
    const int i = (mNext + k) % count;
    if (!mSources[static_cast<size_t>(i)].busy) {
      mNext = (i + 1) % count;
      return i;
    }
  }
  // All busy: the oldest one-shot gives way; a loop only when nothing else can.
  int oldest = -1;
  // The second pass runs only if the first found nothing, which means every source loops. The
  // lowest startOrder is the oldest play.
  for (int pass = 0; pass < 2 && oldest < 0; ++pass) {
    for (int i = 0; i < count; ++i) {
      const Source& s = mSources[static_cast<size_t>(i)];
      if (pass == 0 && s.loop) continue;
      if (oldest < 0 || s.startOrder < mSources[static_cast<size_t>(oldest)].startOrder) oldest = i;
    }
  }
  return oldest;
}

VoiceHandle SoundPool::Play(std::string_view clip, float volume, float pitch) {
  if (!mEffectsOn) return {};
  return Play(clip, VoiceParams{volume, pitch, false, 0.0f});
}

VoiceHandle SoundPool::Play(std::string_view clip, const VoiceParams& params) {
  if (!mEffectsOn) return {};
  const Clip* found = Lookup(clip);
  return found ? Start(*found, mClips.LengthOf(clip), params) : VoiceHandle{};
}

VoiceHandle SoundPool::Play(const Clip& clip, const VoiceParams& params) {
  if (!mEffectsOn || clip.empty()) return {};
  return Start(clip, clip.lengthSeconds(), params);
}

VoiceHandle SoundPool::Start(const Clip& clip, double seconds, const VoiceParams& params) {
  const int index = TakeSource();
  if (index < 0) return {};
  Source& s = mSources[static_cast<size_t>(index)];
  const float pitch = ClampPitch(params.pitch);
  // The new generation makes handles to this source's earlier play stale. The mask keeps it to 56
  // bits, so the shift into the handle loses nothing and Find can compare it exactly.
  s.generation = (s.generation + 1) & (~uint64_t{0} >> kIndexBits);
  s.busy = true;
  s.loop = params.loop;
  // Pitch changes how long the clip lasts: 3 seconds at pitch 1.5 are over in 2.
  s.remaining = seconds / pitch;
  s.startOrder = ++mStarts;
  s.volume = ClampVolume(params.volume);
  mDevice.Play(index, clip, VoiceParams{s.volume * mEffectVolume, pitch, params.loop, ClampPan(params.pan)});
  // Source 2 at generation 5 gives 5 * 256 + 3 = 1283. The plus one keeps a real handle from ever
  // being zero.
  return VoiceHandle{(s.generation << kIndexBits) | static_cast<uint64_t>(index + 1)};
}

// Writes the index only on success; slot 0 covers the null handle.
const SoundPool::Source* SoundPool::Find(VoiceHandle voice, int* index) const {
  const uint64_t slot = voice.value & kIndexMask;
  if (slot == 0 || slot > mSources.size()) return nullptr;
  const Source& s = mSources[slot - 1];
  if (!s.busy || s.generation != voice.value >> kIndexBits) return nullptr;
  *index = static_cast<int>(slot - 1);
  return &s;
}

bool SoundPool::IsPlaying(VoiceHandle voice) const {
  int index = 0;
  return Find(voice, &index) != nullptr;
}

void SoundPool::SetVolume(VoiceHandle voice, float volume) {
  int index = 0;
  if (Find(voice, &index) == nullptr) return;
  Source& s = mSources[static_cast<size_t>(index)];
  s.volume = ClampVolume(volume);
  mDevice.SetVolume(index, s.volume * mEffectVolume);
}

void SoundPool::Stop(VoiceHandle voice) {
  int index = 0;
  if (Find(voice, &index) == nullptr) return;
  mSources[static_cast<size_t>(index)].busy = false;
  mDevice.Stop(index);
}

void SoundPool::StopAllEffects() {
  for (Source& s : mSources) s.busy = false;
  mDevice.StopAll();
}

void SoundPool::Update(float seconds) {
  if (!(seconds > 0)) return;  // also skips NaN
  for (Source& s : mSources) {
    if (!s.busy || s.loop) continue;
    s.remaining -= seconds;
    if (s.remaining <= 0) s.busy = false;
  }
}

void SoundPool::SetEffectVolume(float volume) {
  mEffectVolume = ClampVolume(volume);
  for (size_t i = 0; i < mSources.size(); ++i)
    if (mSources[i].busy) mDevice.SetVolume(static_cast<int>(i), mSources[i].volume * mEffectVolume);
}

void SoundPool::SetEffectsOn(bool on) {
  // Stops sounds only on the change from on to off.
  if (mEffectsOn && !on) StopAllEffects();
  mEffectsOn = on;
}

void SoundPool::PlayMusic(std::string_view clip, float volume) {
  const Clip* found = Lookup(clip);
  if (found != nullptr) PlayMusic(*found, volume);
}

void SoundPool::PlayMusic(const Clip& clip, float volume) {
  if (clip.empty()) return;
  mMusicClip = clip.name();
  mMusicTrackVolume = ClampVolume(volume);
  // With music off the device still receives the clip, but paused, so SetMusicOn(true) has
  // something to resume.
  mDevice.PlayMusic(clip, MusicOutputVolume(), !mMusicOn);
}

void SoundPool::StopMusic() {
  if (mMusicClip.empty()) return;
  mMusicClip.clear();
  mDevice.StopMusic();
}

void SoundPool::SetMusicTrackVolume(float volume) {
  mMusicTrackVolume = ClampVolume(volume);
  if (!mMusicClip.empty()) mDevice.SetMusicVolume(MusicOutputVolume());
}

void SoundPool::SetMusicVolume(float volume) {
  mMusicVolume = ClampVolume(volume);
  if (!mMusicClip.empty()) mDevice.SetMusicVolume(MusicOutputVolume());
}

void SoundPool::SetMusicOn(bool on) {
  const bool changed = on != mMusicOn;
  // Stored even when no music is current, because the next PlayMusic reads it to decide whether to
  // start paused.
  mMusicOn = on;
  if (!changed || mMusicClip.empty()) return;
  if (on) {
    mDevice.ResumeMusic();
  } else {
    mDevice.PauseMusic();
  }
}

}  // namespace eng::audio
