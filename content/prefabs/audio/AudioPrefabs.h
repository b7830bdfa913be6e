#pragma once
// The sound manager's template: its clips, the first pooled source and the music source, with the
// vibration manager beside it (both live for the whole run).
namespace gs::content {

inline constexpr const char* kAudioManagerTemplate = "Audio/AudioManager";

void RegisterAudioTemplates();
// The loader object of the loading scene (makes the manager once).
void BuildAudioManagerLoader();
// The music choice of the main screen.
void BuildMainScreenMusic();

}  // namespace gs::content
