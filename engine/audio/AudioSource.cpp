/*
 * Turns a source's fields into calls on the installed system's pool, which is looked up afresh
 * each time so that no pointer to it is kept. An effect is tracked by the voice handle of the last
 * Play. Music has one voice shared by all sources, so mOwnsMusic and a clip name comparison decide
 * whether this source may stop it or report it as playing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace eng {
namespace {
audio::SoundPool* Pool() {
  AudioSystem* s = AudioSystem::Instance();
  return s ? &s->pool() : nullptr;
}
}  // namespace

void AudioSource::Play() {
  audio::SoundPool* p = Pool();
  if (!p) return;
  if (music) {
    mOwnsMusic = true;
    p->PlayMusic(clip, volume);
    return;
  }
  // Stop comes first because the handle is about to be overwritten, and a looping voice could not
  // be stopped from here without it.
  p->Stop(mVoice);
  mVoice = p->Play(clip, audio::VoiceParams{volume, pitch, loop, pan});
}

void AudioSource::Stop() {
  audio::SoundPool* p = Pool();
  if (!p) return;
  if (music) {
    // Another source may have started a different clip since; that one plays on and this source
    // only gives up its claim.
    if (mOwnsMusic && p->musicClip() == clip) p->StopMusic();
    mOwnsMusic = false;
    return;
  }
  p->Stop(mVoice);
  mVoice = {};
}

void AudioSource::Pause() {
  if (audio::SoundPool* p = Pool(); p && music) p->SetMusicOn(false);
}

void AudioSource::UnPause() {
  if (audio::SoundPool* p = Pool(); p && music) p->SetMusicOn(true);
}

bool AudioSource::isPlaying() const {
  const audio::SoundPool* p = Pool();
  if (!p) return false;
  if (music) return mOwnsMusic && p->musicAudible() && p->musicClip() == clip;
  return p->IsPlaying(mVoice);
}

bool AudioSource::isPaused() const {
  const audio::SoundPool* p = Pool();
  return p && music && mOwnsMusic && !p->musicClip().empty() && !p->musicOn();
}

void AudioSource::SetVolume(float value) {
  volume = audio::ClampVolume(value);
  audio::SoundPool* p = Pool();
  if (!p) return;
  if (music) {
    if (mOwnsMusic) p->SetMusicTrackVolume(volume);
  } else {
    p->SetVolume(mVoice, volume);
  }
}

void AudioSource::OnDisable() {
  if (!music) Stop();
}

}  // namespace eng
