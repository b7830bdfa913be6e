#pragma once
// Developer tools (the stage read-out and the like) stay in the game but are hidden from players:
// they show only when the command line asks for them (--dev) or the setting "developer" is true.
namespace gs::developer {

bool Enabled();
// The command line's --dev; a run without it falls back to the setting.
void SetForced(bool on);

}  // namespace gs::developer
