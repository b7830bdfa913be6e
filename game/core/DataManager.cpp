#include "game/core/DataManager.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"

namespace gs {

DataManager* DataManager::mInstance = nullptr;

namespace {

// Split at every "."; no escaping (names never hold a dot).
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(path.substr(start));
      return parts;
    }
    parts.push_back(path.substr(start, dot - start));
    start = dot + 1;
  }
}

}  // namespace

DataManager::DataManager() { mInstance = this; }

DataManager::~DataManager() {
  WritePendingSaves();
  if (mInstance == this) mInstance = nullptr;
}

DataItem* DataManager::getDataItemDeep(std::string_view key_whit_dot) {
  DataItemList* list = &mData;
  DataItem* node = nullptr;
  for (std::string_view segment : SplitPath(key_whit_dot)) {
    node = getDataItem(segment, list);
    if (!node) return nullptr;
    list = &node->mItemList;
  }
  return node;
}

void DataManager::AddData(std::string_view key_whit_dot, std::string value, std::string info) {
  const std::vector<std::string_view> parts = SplitPath(key_whit_dot);
  DataItemList* list = &mData;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    DataItem* group = getDataItem(parts[i], list);
    if (!group) {
      group = &list->emplace_back(std::string(parts[i]), "", "");
      group->mIsDataGroup = true;
    }
    list = &group->mItemList;
  }
  if (DataItem* node = getDataItem(parts.back(), list)) {
    node->mValue = std::move(value);
    node->mInfo = std::move(info);
  } else {
    list->emplace_back(std::string(parts.back()), std::move(value), std::move(info));
  }
}

bool DataManager::SaveDataItem(std::string_view key_whit_dot, const std::string& file_save) {
  return Save(key_whit_dot, file_save, /*unless_on_disk=*/false);
}

bool DataManager::Save(std::string_view key_whit_dot, const std::string& file_save, bool unless_on_disk) {
  const DataItem* node = getDataItemDeep(key_whit_dot);
  if (!node) return true;  // nothing to save is not a failure
  if (savesHeld()) {
    RecordFailure("saves are held: " + mHoldReason);
    return false;
  }
  std::string bytes;
  try {
    bytes = SaveFormat::EncodeFile(*node, Key());
  } catch (const SaveKeyError& e) {
    RecordFailure(e.what());
    return false;
  }
  if (unless_on_disk && mSaveStatus.mOk && HoldsBytes(file_save, bytes)) return true;
  // Creates Save/ when missing; keeps the file being replaced as <file>.bak.
  const eng::WriteResult result = eng::WriteFileAtomic(SavePath(file_save), bytes, /*keep_backup=*/true);
  if (!result.ok) {
    RecordFailure(file_save + ": " + result.error);
    return false;
  }
  if (!mSaveStatus.mOk)
    eng::Log::Info("save {} written again after {} failed attempt(s)", file_save,
                   mSaveStatus.mFailuresInARow);
  mSaveStatus.mOk = true;
  mSaveStatus.mError.clear();
  mSaveStatus.mFailuresInARow = 0;
  ++mSaveStatus.mWrites;
  return true;
}

void DataManager::SaveDataItemAtFrameEnd(std::string_view key_whit_dot, const std::string& file_save) {
  const std::pair<std::string, std::string> save(key_whit_dot, file_save);
  if (std::find(mPendingSaves.begin(), mPendingSaves.end(), save) != mPendingSaves.end()) return;
  mPendingSaves.push_back(save);
  if (mPendingSaves.size() > 1) return;  // the first ask already booked the write
  eng::Engine::AtFrameEnd([store = eng::Ref<DataManager>(this)] {
    if (DataManager* s = store.Get()) s->WritePendingSaves();
  });
}

void DataManager::WritePendingSaves() {
  std::vector<std::pair<std::string, std::string>> pending;
  pending.swap(mPendingSaves);
  // A frame's saves only need the file to hold the tree at the frame's end: when it does already
  // (a start-up step saving what the step before saved), writing it again would only wait for the
  // disk and make the backup a second copy of the same save instead of the save before it.
  for (const auto& [key, file] : pending) Save(key, file, /*unless_on_disk=*/true);
}

bool DataManager::HoldsBytes(const std::string& file, const std::string& bytes) const {
  // A few kilobytes read back cost far less than a write's waits; a file of another size is not read.
  std::error_code ec;
  const std::filesystem::path path = SavePath(file);
  return std::filesystem::file_size(path, ec) == bytes.size() && !ec && eng::ReadFile(path) == bytes;
}

void DataManager::LoadDataItem(std::string_view key_whit_dot, const std::string& file_read) {
  eng::Log::Info("LoadDataItem:{}", key_whit_dot);
  AddDataItem(ReadDataItem(file_read), mData);
}

DataItem DataManager::ReadDataItem(const std::string& file_read) const {
  const SaveKey key = Key();
  // Not even read when it is far too large to be a save.
  std::error_code ec;
  const auto size = std::filesystem::file_size(SavePath(file_read), ec);
  if (!ec && size > SaveFormat::kMaxFileBytes)
    throw SaveDecodeError("save file " + file_read + " is " + std::to_string(size) + " bytes, over the " +
                          std::to_string(SaveFormat::kMaxFileBytes) + " a save may hold");
  std::optional<std::string> bytes = eng::ReadFile(SavePath(file_read));
  if (!bytes) throw SaveDecodeError("cannot read save file " + file_read);
  return SaveFormat::DecodeFile(*bytes, key);
}

void DataManager::AddDataItem(DataItem dataItem, DataItemList& toDataList) {
  DataItem* existing = getDataItem(dataItem.mKey, &toDataList);
  if (!existing) {
    toDataList.push_back(std::move(dataItem));
    return;
  }
  existing->mValue = std::move(dataItem.mValue);
  existing->mInfo = std::move(dataItem.mInfo);
  if (!dataItem.mIsDataGroup) return;
  existing->mIsDataGroup = true;
  for (DataItem& child : dataItem.mItemList) AddDataItem(std::move(child), existing->mItemList);
}

DataItem* DataManager::getDataItem(std::string_view key, DataItemList* items) {
  if (!items) return nullptr;
  for (DataItem& item : *items)
    if (item.mKey == key) return &item;
  return nullptr;
}

DataItem* DataManager::getDataItemInList(std::string_view key, DataItem* items) {
  return items ? getDataItem(key, &items->mItemList) : nullptr;
}

void DataManager::DeleteDataItem(const DataItem* dataItem, DataItem* from_dataItem) {
  if (!dataItem || !from_dataItem) return;
  DataItemList& list = from_dataItem->mItemList;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (&*it == dataItem) {
      list.erase(it);
      return;
    }
  }
}

bool DataManager::IsFileExist(const std::string& file_name) const {
  std::error_code ec;
  return std::filesystem::exists(SavePath(file_name), ec);
}

std::filesystem::path DataManager::SavePath(const std::string& file_name) {
  return eng::StoragePaths::DataDir() / "Save" / file_name;
}

void DataManager::ArchiveEncryption(std::string& text) const { text = SaveFormat::Encrypt(text, Key()); }

void DataManager::ArchiveDecryption(std::string& text) const { text = SaveFormat::Decrypt(text, Key()); }

void DataManager::HoldSaves(std::string reason) {
  if (reason.empty()) reason = "held";
  eng::Log::Critical("saves are held for the rest of this run: {}", reason);
  mHoldReason = std::move(reason);
}

SaveKey DataManager::Key() const {
  // The key itself is never logged.
  std::optional<SaveKey> key = SaveFormat::MakeKey(eng::Settings::GetString("saveKey", ""));
  if (!key) throw SaveKeyError("the saveKey setting is missing or not eight characters");
  return *key;
}

void DataManager::RecordFailure(std::string error) {
  mSaveStatus.mOk = false;
  ++mSaveStatus.mFailuresInARow;
  ++mSaveStatus.mFailures;
  // The first failure of a run of them always reaches stderr; repeats go to the log only.
  if (mSaveStatus.mFailuresInARow == 1)
    eng::Log::Critical("save failed, the previous save is kept and the next save tries again: {}", error);
  else
    eng::Log::Error("save failed again ({} in a row): {}", mSaveStatus.mFailuresInARow, error);
  mSaveStatus.mError = std::move(error);
}

}  // namespace gs
