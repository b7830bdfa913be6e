#pragma once
// Where the game keeps its files. Looked up on each call (cheap), so tests can point the environment
// elsewhere; nothing is created here, writers create folders as they need them.
#include <filesystem>

namespace eng {

class StoragePaths {
 public:
  // The private data folder (save, prefs, event logs): the --data-dir override, else
  // $GEARSTRIKE_DATA_DIR, else $XDG_DATA_HOME/gearstrike, else ~/.local/share/gearstrike.
  static std::filesystem::path DataDir();
  // Player-editable configuration: $XDG_CONFIG_HOME/gearstrike, else ~/.config/gearstrike.
  static std::filesystem::path ConfigDir();
  // Shipped content (tables, layouts, settings): $GEARSTRIKE_CONTENT_DIR, else the installed content
  // beside the executable (<exe dir>/../share/gearstrike/content) when it exists, else the source
  // tree's content folder (build-tree runs).
  static std::filesystem::path ContentDir();

  // Set by the app from --data-dir; an empty path clears it.
  static void SetDataDirOverride(const std::filesystem::path& dir);
  static void ResetForTesting();
};

}  // namespace eng
