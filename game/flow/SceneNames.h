#pragma once
// Scenes are loaded and unloaded by these names.
namespace gs::scenes {
inline constexpr const char* kStartUp = "StartUp";
inline constexpr const char* kLoadGamePath = "Scenes/LoadGame";
inline constexpr const char* kLoadGame = "LoadGame";
inline constexpr const char* kMainUIPath = "Scenes/MainUI";
inline constexpr const char* kMainUI = "MainUI";
inline constexpr const char* kStageBattle = "Stage_Battle";
inline constexpr const char* kReloadTheGame = "ReloadTheGame";
}  // namespace gs::scenes
