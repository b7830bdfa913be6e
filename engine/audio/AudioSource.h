#pragma once
// A sound source on an object: a clip of the AudioSystem's library, played either as an effect on
// one of the pool's voices or, with `music` set, on the single music voice (which loops and can be
// paused where it is). Disabling the source or its object stops an effect; the music keeps going
// until it is stopped, so a source may hand the music over to a scene change.
//
// Without an AudioSystem every call is a silent no-op.
#include <string>

#include "engine/audio/SoundPool.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
 public:
  bool WantsUpdates() const override { return false; }

  std::string clip;     // library name
  bool loop = false;    // effects: until stopped (music always loops)
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;
  float pan = 0.0f;  // -1 left .. 1 right, effects only
  bool music = false;

  // Starts the clip from its beginning, replacing what this source played. The music starts paused
  // when the engine's music switch is off.
  void Play();
  void Stop();
  // The music voice only: pause keeps the position, un-pause resumes from there.
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const;  // music: set and paused
  // Applies to what plays now as well.
  void SetVolume(float value);

  void OnDisable() override;

 private:
  audio::VoiceHandle mVoice;
  bool mOwnsMusic = false;  // the music voice plays this source's clip
};

}  // namespace eng
