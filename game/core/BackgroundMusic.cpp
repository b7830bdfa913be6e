/*
 * Remembers the volume apart from whoever plays it: both setters store their value first and then
 * push it through Apply, so a change of player keeps the level.
 */
#include "game/core/BackgroundMusic.h"

#include "engine/audio/Audio.h"

namespace gs::music {

namespace {
BackgroundMusicPlayer* gPlayer = nullptr;
float gVolume = 1;

void Apply() {
  if (gPlayer)
    gPlayer->SetBackgroundMusicVolume(gVolume);
  else
    eng::Audio::SetMusicTrackVolume(gVolume);
}
}  // namespace

void SetPlayer(BackgroundMusicPlayer* player) {
  gPlayer = player;
  Apply();
}

void SetVolume(float volume) {
  gVolume = volume >= 1 ? 1.0f : (volume > 0 ? volume : 0.0f);  // NaN reads as silence
  Apply();
}

float Volume() { return gVolume; }

}  // namespace gs::music
