/*
 * Static front for sound effects and music that forwards to the SoundPool of the current
 * AudioSystem. The system is looked up on each call and not cached, so callers need no set-up
 * check: without a system, commands do nothing, queries return false or 0, and play calls return a
 * default handle.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"

namespace eng {
namespace {
// Points into the system, so the result should not be kept beyond the call that asked for it.
audio::SoundPool* Pool() {
  AudioSystem* s = AudioSystem::Instance();
  return s ? &s->pool() : nullptr;
}
}  // namespace

bool Audio::available() { return Pool() != nullptr; }

audio::VoiceHandle Audio::Play(std::string_view clip, float volume, float pitch) {
  audio::SoundPool* p = Pool();
  return p ? p->Play(clip, volume, pitch) : audio::VoiceHandle{};
}

audio::VoiceHandle Audio::PlayLoop(std::string_view clip, float volume, float pitch) {
  AudioSystem* s = AudioSystem::Instance();
  if (!s) return {};
  const audio::Clip* found = s->clips().Find(clip);
  // An unknown clip takes the pool's by-name route, without the loop flag, purely so that the
  // failure is reported there.
  if (!found) return s->pool().Play(clip, volume, pitch);  // logs the unknown name once
  audio::VoiceParams params;
  params.volume = volume;
  params.pitch = pitch;
  // Looping can only be asked for through VoiceParams, which is why this method finds the clip
  // itself instead of passing the name on.
  params.loop = true;
  return s->pool().Play(*found, params);
}

bool Audio::IsPlaying(audio::VoiceHandle voice) {
  audio::SoundPool* p = Pool();
  return p && p->IsPlaying(voice);
}

void Audio::SetVolume(audio::VoiceHandle voice, float volume) {
  if (audio::SoundPool* p = Pool()) p->SetVolume(voice, volume);
}

void Audio::Stop(audio::VoiceHandle voice) {
  if (audio::SoundPool* p = Pool()) p->Stop(voice);
}

void Audio::StopAllEffects() {
  if (audio::SoundPool* p = Pool()) p->StopAllEffects();
}

void Audio::SetEffectsOn(bool on) {
  if (audio::SoundPool* p = Pool()) p->SetEffectsOn(on);
}

bool Audio::effectsOn() {
  audio::SoundPool* p = Pool();
  return p && p->effectsOn();
}

void Audio::SetEffectVolume(float volume) {
  if (audio::SoundPool* p = Pool()) p->SetEffectVolume(volume);
}

float Audio::effectVolume() {
  audio::SoundPool* p = Pool();
  // Zero can mean either silence or no audio system; available() tells them apart.
  return p ? p->effectVolume() : 0.0f;
}

void Audio::PlayMusic(std::string_view clip, float volume) {
  if (audio::SoundPool* p = Pool()) p->PlayMusic(clip, volume);
}

void Audio::StopMusic() {
  if (audio::SoundPool* p = Pool()) p->StopMusic();
}

void Audio::SetMusicOn(bool on) {
  if (audio::SoundPool* p = Pool()) p->SetMusicOn(on);
}

bool Audio::musicOn() {
  audio::SoundPool* p = Pool();
  return p && p->musicOn();
}

void Audio::SetMusicVolume(float volume) {
  if (audio::SoundPool* p = Pool()) p->SetMusicVolume(volume);
}

float Audio::musicVolume() {
  audio::SoundPool* p = Pool();
  return p ? p->musicVolume() : 0.0f;
}

void Audio::SetMusicTrackVolume(float volume) {
  if (audio::SoundPool* p = Pool()) p->SetMusicTrackVolume(volume);
}

bool Audio::musicAudible() {
  audio::SoundPool* p = Pool();
  return p && p->musicAudible();
}

}  // namespace eng
