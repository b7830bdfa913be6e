#pragma once
namespace gs::content {
// "StartUp", "Scenes/LoadGame", "Scenes/MainUI", "Stage_Battle", "ReloadTheGame".
void RegisterFlowScenes();
}  // namespace gs::content
