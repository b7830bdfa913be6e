#pragma once
// The game-facing player of effects and music over an AudioDevice. Each device voice is one pooled
// source; a one-shot effect takes a free source (round robin, so a source's tail is not cut by the
// next effect) or, when all are busy, the one that started longest ago — a looping source only when
// every source loops. Sources free themselves when their clip has run out on the pool's own clock
// (Update), so the pool behaves the same on the Null device and in headless runs.
//
// Volumes multiply: what the device gets is the play's own volume × the master volume of its kind.
// Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"

namespace eng::audio {

// One play on one source: source + generation, so a handle whose sound has ended, or whose source
// has been taken by a newer sound, reads as stopped and is ignored. Zero is the null handle.
struct VoiceHandle {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const VoiceHandle&) const = default;
};

class SoundPool {
 public:
  // One source per device voice. Both must outlive the pool.
  SoundPool(AudioDevice& device, const ClipLibrary& clips);
  ~SoundPool();
  SoundPool(const SoundPool&) = delete;
  SoundPool& operator=(const SoundPool&) = delete;

  int sourceCount() const { return static_cast<int>(mSources.size()); }
  int busySources() const;
  // Gets every clip of the library ready on the device (start-up, so the first plays are cheap).
  void PrepareAll();

  // --- Effects ---
  // Plays a library clip. Null handle when effects are off or the clip is unknown (logged once).
  // Volume 0..1, pitch kMinPitch..kMaxPitch (1 as recorded); out-of-range values are clamped.
  VoiceHandle Play(std::string_view clip, float volume = 1.0f, float pitch = 1.0f);
  VoiceHandle Play(std::string_view clip, const VoiceParams& params);
  VoiceHandle Play(const Clip& clip, const VoiceParams& params = {});
  bool IsPlaying(VoiceHandle voice) const;
  void SetVolume(VoiceHandle voice, float volume);  // the play's own volume
  void Stop(VoiceHandle voice);
  void StopAllEffects();
  // Advances the pool's clock by unscaled seconds: one-shots whose clip has run out free their source.
  void Update(float seconds);

  void SetEffectVolume(float volume);  // master, 0..1; applies to effects playing now as well
  float effectVolume() const { return mEffectVolume; }
  // Off stops the effects playing now and drops every later request (they are not queued).
  void SetEffectsOn(bool on);
  bool effectsOn() const { return mEffectsOn; }

  // --- Music ---
  // Starts the loop from its beginning (restarting it when it already plays). While the music is off
  // it waits paused at its start, so switching the music on plays it.
  void PlayMusic(std::string_view clip, float volume = 1.0f);
  void PlayMusic(const Clip& clip, float volume = 1.0f);
  void StopMusic();
  void SetMusicTrackVolume(float volume);  // the current loop's own volume (ducked under video ads)
  void SetMusicVolume(float volume);       // master, 0..1
  float musicVolume() const { return mMusicVolume; }
  // Off pauses the music where it is; on resumes it from there.
  void SetMusicOn(bool on);
  bool musicOn() const { return mMusicOn; }
  const std::string& musicClip() const { return mMusicClip; }  // empty when no music
  bool musicAudible() const { return !mMusicClip.empty() && mMusicOn; }

 private:
  struct Source {
    uint64_t generation = 0;
    bool busy = false;
    bool loop = false;
    double remaining = 0;  // seconds of clip left (one-shots)
    uint64_t startOrder = 0;
    float volume = 1.0f;  // the play's own volume
  };
  int TakeSource();
  const Source* Find(VoiceHandle voice, int* index) const;
  const Clip* Lookup(std::string_view name);
  VoiceHandle Start(const Clip& clip, double seconds, const VoiceParams& params);
  float MusicOutputVolume() const { return mMusicTrackVolume * mMusicVolume; }

  AudioDevice& mDevice;
  const ClipLibrary& mClips;
  std::vector<Source> mSources;
  int mNext = 0;  // round-robin start of the search for a free source
  uint64_t mStarts = 0;
  float mEffectVolume = 1.0f;
  bool mEffectsOn = true;
  std::string mMusicClip;
  float mMusicTrackVolume = 1.0f;
  float mMusicVolume = 1.0f;
  bool mMusicOn = true;
  std::set<std::string, std::less<>> mWarnedNames;
};

}  // namespace eng::audio
