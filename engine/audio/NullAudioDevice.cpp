/*
 * Checks and clamps incoming calls, then passes them to Record, which appends to a bounded log. A
 * call with an invalid voice or an empty clip leaves no trace, neither in the log nor in the
 * total. The music methods also update a small state beside the log, so questions about the music
 * can still be answered once the calls behind them have been dropped or cleared.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

namespace eng::audio {

// At least one call is kept, because Record pops the front of the log when it is full, and with a
// limit of 0 it would pop from an empty deque.
NullAudioDevice::NullAudioDevice(int voices, size_t keepCalls)
    : mVoices(std::clamp(voices, 1, kMaxVoices)), mKeep(std::max<size_t>(1, keepCalls)) {}

void NullAudioDevice::Record(AudioCall call) {
  ++mTotal;
  if (mCalls.size() >= mKeep) mCalls.pop_front();
  mCalls.push_back(std::move(call));
}

std::vector<AudioCall> NullAudioDevice::CallsOf(AudioCall::Kind kind) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : mCalls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

void NullAudioDevice::Prepare(const Clip& clip, float pitch) {
  if (clip.empty()) return;
  Record({.kind = AudioCall::Kind::Prepare, .clip = clip.name(), .pitch = ClampPitch(pitch)});
}

void NullAudioDevice::Play(int voice, const Clip& clip, const VoiceParams& params) {
  if (!ValidVoice(voice) || clip.empty()) return;
  Record({.kind = AudioCall::Kind::Play,
          .voice = voice,
          .clip = clip.name(),
          .volume = ClampVolume(params.volume),
          .pitch = ClampPitch(params.pitch),
          .loop = params.loop,
          .pan = ClampPan(params.pan)});
}

void NullAudioDevice::SetVolume(int voice, float volume) {
  if (!ValidVoice(voice)) return;
  Record({.kind = AudioCall::Kind::SetVolume, .voice = voice, .volume = ClampVolume(volume)});
}

void NullAudioDevice::Stop(int voice) {
  if (!ValidVoice(voice)) return;
  Record({.kind = AudioCall::Kind::Stop, .voice = voice});
}

void NullAudioDevice::StopAll() { Record({.kind = AudioCall::Kind::StopAll}); }

// An empty clip changes nothing, so music that was already set stays current.
void NullAudioDevice::PlayMusic(const Clip& clip, float volume, bool paused) {
  if (clip.empty()) return;
  mMusicClip = clip.name();
  mMusicPaused = paused;
  mMusicVolume = ClampVolume(volume);
  Record({.kind = AudioCall::Kind::MusicPlay, .clip = clip.name(), .volume = mMusicVolume, .paused = paused});
}

void NullAudioDevice::SetMusicVolume(float volume) {
  mMusicVolume = ClampVolume(volume);
  Record({.kind = AudioCall::Kind::MusicVolume, .volume = mMusicVolume});
}

void NullAudioDevice::PauseMusic() {
  // Without a clip there is nothing to pause, so the flag stays false, though the call is still
  // recorded.
  if (!mMusicClip.empty()) mMusicPaused = true;
  Record({.kind = AudioCall::Kind::MusicPause});
}

void NullAudioDevice::ResumeMusic() {
  mMusicPaused = false;
  Record({.kind = AudioCall::Kind::MusicResume});
}

void NullAudioDevice::StopMusic() {
  mMusicClip.clear();
  mMusicPaused = false;
  Record({.kind = AudioCall::Kind::MusicStop});
}

}  // namespace eng::audio
