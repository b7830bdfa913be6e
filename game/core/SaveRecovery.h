#pragma once
// Loads a save with the data-safety chain around DataManager::LoadDataItem: a file that does not
// decode is moved aside (never overwritten) and the backup is tried; the caller starts afresh only
// when neither is usable. Every step that is not a plain load reaches stderr.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

class DataManager;
struct DataItem;

enum class SaveSource {
  kFile,    // the save itself loaded
  kBackup,  // the save was missing or damaged; its backup loaded
  kNone,    // nothing usable: the caller builds a new account
};

struct SaveRecoveryResult {
  SaveSource mSource = SaveSource::kNone;
  std::filesystem::path mDamagedKeptAs;        // where the damaged save went; empty if none
  std::filesystem::path mDamagedBackupKeptAs;  // where the damaged backup went; empty if none
};

class SaveRecovery {
 public:
  // Merges Save/<file_name> (else Save/<file_name>.bak) into store.mData. A file counts as usable
  // when it decodes and its root is the group `root_key`. A file that could not be moved aside, or
  // a missing key setting, holds the store's saves so nothing is written over the player's file.
  // `check` may refuse a file that decodes (its reason, "" when the file is fine): such a file is
  // damaged like one that does not decode.
  using Check = std::function<std::string(const DataItem& root)>;
  static SaveRecoveryResult Load(DataManager& store, const std::string& root_key,
                                 const std::string& file_name, const Check& check = {});

  // Renames `path` to "<path>.damaged-<stamp>", adding "-1", "-2", ... when taken. nullopt when the
  // file could not be moved.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                        std::string_view stamp);

  static std::string BackupName(const std::string& file_name) { return file_name + ".bak"; }
};

}  // namespace gs
