#pragma once
// What game code calls to make sound. Plays go to the AudioSystem's pool; without an installed
// AudioSystem every call is a silent no-op (handles read as stopped), so game code never checks.
//
//   eng::Audio::Play("merge");
//   eng::Audio::PlayMusic("bgm");
//   eng::Audio::SetMusicOn(false);  // pauses the loop where it is
#include <string_view>

#include "engine/audio/SoundPool.h"

namespace eng {

class Audio {
 public:
  static bool available();  // an AudioSystem is installed

  // --- Effects ---
  // Volume 0..1, pitch 0.25..4 (1 as recorded). Null handle when effects are off or the clip is
  // unknown (logged once per name).
  static audio::VoiceHandle Play(std::string_view clip, float volume = 1.0f, float pitch = 1.0f);
  // Looping until stopped (a pooled source handed to game code, an engine hum).
  static audio::VoiceHandle PlayLoop(std::string_view clip, float volume = 1.0f, float pitch = 1.0f);
  static bool IsPlaying(audio::VoiceHandle voice);
  static void SetVolume(audio::VoiceHandle voice, float volume);
  static void Stop(audio::VoiceHandle voice);
  static void StopAllEffects();

  // Off stops the effects playing now and drops later ones (not queued).
  static void SetEffectsOn(bool on);
  static bool effectsOn();
  static void SetEffectVolume(float volume);  // master, 0..1
  static float effectVolume();

  // --- Music ---
  // Starts the loop from its beginning; while the music is off it waits paused at its start.
  static void PlayMusic(std::string_view clip, float volume = 1.0f);
  static void StopMusic();
  // Off pauses the music where it is; on resumes it from there.
  static void SetMusicOn(bool on);
  static bool musicOn();
  static void SetMusicVolume(float volume);  // master, 0..1
  static float musicVolume();
  static void SetMusicTrackVolume(float volume);  // this loop's own (ducked under a video)
  static bool musicAudible();                     // a loop is set and the music is on
};

}  // namespace eng
