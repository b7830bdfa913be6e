#include "game/core/SaveRecovery.h"

#include <cerrno>
#include <system_error>

#include "engine/core/io/FileSystemOps.h"
#include "engine/core/log/Log.h"
#include "game/core/DataManager.h"
#include "game/core/StringManager.h"

namespace gs {
namespace {

// Reads one file of the chain; on a damaged file moves it aside and returns false.
bool TryLoad(DataManager& store, const std::string& root_key, const std::string& name,
             std::filesystem::path& kept_as, const SaveRecovery::Check& check) {
  if (!store.IsFileExist(name)) return false;
  try {
    DataItem root = store.ReadDataItem(name);
    if (root.mKey != root_key || !root.mIsDataGroup)
      throw SaveDecodeError("its root is not the group " + root_key);
    if (check)
      if (std::string why = check(root); !why.empty()) throw SaveDecodeError(why);
    eng::Log::Info("LoadDataItem:{}", root_key);
    DataManager::AddDataItem(std::move(root), store.mData);
    return true;
  } catch (const SaveDecodeError& e) {
    const std::filesystem::path path = DataManager::SavePath(name);
    if (auto aside = SaveRecovery::KeepAside(path, StringManager::getDateString())) {
      kept_as = *aside;
      eng::Log::Critical("save {} does not decode ({}); kept as {}", name, e.what(),
                         aside->filename().string());
    } else {
      eng::Log::Critical("save {} does not decode ({}) and could not be moved aside", name, e.what());
      store.HoldSaves("the damaged save " + name + " could not be kept aside");
    }
    return false;
  }
}

}  // namespace

SaveRecoveryResult SaveRecovery::Load(DataManager& store, const std::string& root_key,
                                      const std::string& file_name, const Check& check) {
  SaveRecoveryResult result;
  const std::string backup = BackupName(file_name);
  const bool save_existed = store.IsFileExist(file_name);
  try {
    if (TryLoad(store, root_key, file_name, result.mDamagedKeptAs, check)) {
      result.mSource = SaveSource::kFile;
      return result;
    }
    if (TryLoad(store, root_key, backup, result.mDamagedBackupKeptAs, check)) {
      result.mSource = SaveSource::kBackup;
      eng::Log::Critical("{} {}; the account was restored from {}", file_name,
                         save_existed ? "was damaged" : "was missing", backup);
      return result;
    }
  } catch (const SaveKeyError& e) {
    // Without the key nothing can be told apart from damage; leave every file alone.
    store.HoldSaves(e.what());
    return result;
  }
  if (save_existed || store.IsFileExist(backup) || !result.mDamagedBackupKeptAs.empty())
    eng::Log::Critical("no usable save in {} or {}; starting a new account (the damaged files are kept)",
                       file_name, backup);
  else
    eng::Log::Info("no save yet; starting a new account");
  return result;
}

std::optional<std::filesystem::path> SaveRecovery::KeepAside(const std::filesystem::path& path,
                                                             std::string_view stamp) {
  eng::FileSystemOps& fs = eng::FileSystem();
  const std::string base = path.string() + ".damaged-" + std::string(stamp);
  for (int n = 0; n < 1000; ++n) {
    const std::filesystem::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
    // A hard link never replaces an existing file, so an earlier damaged copy cannot be lost.
    if (fs.Link(path.c_str(), candidate.c_str()) == 0) {
      // Still under its old name as well: a later save would rotate it over the backup.
      if (fs.Unlink(path.c_str()) != 0) return std::nullopt;
      return candidate;
    }
    if (errno == EEXIST) continue;
    // No hard links on this file system: rename, after making sure the name is free.
    std::error_code ec;
    if (std::filesystem::exists(candidate, ec) || ec) continue;
    if (fs.Rename(path.c_str(), candidate.c_str()) != 0) return std::nullopt;
    return candidate;
  }
  return std::nullopt;
}

}  // namespace gs
