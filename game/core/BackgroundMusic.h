#pragma once
// The background music's own volume, which a rewarded video turns to 0 while it shows and back to 1
// after. The sound manager installs the player that owns the music source; until one is installed
// the engine's music loop takes the volume.
namespace gs {

class BackgroundMusicPlayer {
 public:
  virtual ~BackgroundMusicPlayer() = default;
  virtual void SetBackgroundMusicVolume(float volume) = 0;
};

namespace music {
// Null puts the engine's loop back. The player applies the last volume set at once.
void SetPlayer(BackgroundMusicPlayer* player);
void SetVolume(float volume);  // 0..1
float Volume();                // the last volume set; 1 at start
}  // namespace music

}  // namespace gs
