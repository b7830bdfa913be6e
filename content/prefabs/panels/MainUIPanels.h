#pragma once
// The main screen's interface, built into the "Scenes/MainUI" scene: one canvas with every panel
// wired into MainUI, the event system, and the reporting services the run keeps.
namespace gs {
class MainUI;
}

namespace gs::content {

void BuildMainUIPanels(MainUI* main);
// Telemetry, attribution and rewarded videos on one object that survives scene loads; built once.
void BuildServices();

}  // namespace gs::content
