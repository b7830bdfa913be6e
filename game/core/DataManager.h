#pragma once
// The save store: the player's whole progress as a tree of named string values, reached by dotted
// key paths ("Account.Money"), and written to <data dir>/Save/<file> as one encrypted file.
// One instance lives for the whole run; every other class reaches it through mInstance.
//
// Writes are atomic: the new file goes to a temporary file that is synced and renamed over the old
// one, and the old one is kept as <file>.bak. A failed write leaves the old file in place, is
// logged and shows in lastSaveStatus(); the next save simply tries again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/DataItem.h"
#include "game/core/SaveFormat.h"

namespace gs {

// Outcome of the latest SaveDataItem call that tried to write.
struct SaveStatus {
  bool mOk = true;          // false: the last write failed and the old file is still on disk
  std::string mError;       // why it failed; "" when mOk
  int mFailuresInARow = 0;  // consecutive failed writes
  uint64_t mFailures = 0;   // failed writes this run
  uint64_t mWrites = 0;     // successful writes this run
};

class DataManager : public eng::Component {
 public:
  static DataManager* mInstance;

  DataManager();
  ~DataManager() override;
  bool WantsUpdates() const override { return false; }

  DataItemList mData;  // root list; in the game it holds one group, "Account"

  // Live node at the path, or null. A path that continues below a value node finds nothing.
  DataItem* getDataItemDeep(std::string_view key_whit_dot);
  // Creates missing groups on the way and the last node if needed; sets its value and info
  // (an existing node keeps its group flag and children). Memory only.
  void AddData(std::string_view key_whit_dot, std::string value, std::string info);

  // Writes the node at the path (nothing if there is none) to Save/<file_save>.
  // Returns false when a write was tried and failed (also in lastSaveStatus()).
  bool SaveDataItem(std::string_view key_whit_dot, const std::string& file_save);
  // SaveDataItem at the end of the frame being played (at once outside a frame): every ask of one
  // frame makes one write, since each write waits for the disk, and none when the file holds those
  // very bytes already (so the backup stays the save before). A store that goes away before the
  // frame ends writes them then.
  void SaveDataItemAtFrameEnd(std::string_view key_whit_dot, const std::string& file_save);
  // Reads Save/<file_read> and merges its node into mData. The key is only logged.
  // Raises SaveDecodeError when the file is missing, unreadable or does not decode; mData is
  // then unchanged.
  void LoadDataItem(std::string_view key_whit_dot, const std::string& file_read);
  // Reads and decodes Save/<file_read> without merging it. Raises as LoadDataItem.
  DataItem ReadDataItem(const std::string& file_read) const;

  // Merge: a node with a new key is appended; an existing one takes value and info, becomes a
  // group when the incoming node is one, and merges its children by the same rule. Nodes only in
  // memory are kept.
  static void AddDataItem(DataItem dataItem, DataItemList& toDataList);
  static DataItem* getDataItem(std::string_view key, DataItemList* items);
  static DataItem* getDataItemInList(std::string_view key, DataItem* items);
  // Removes the very node (identity, not key) from from_dataItem's children, if it is there.
  static void DeleteDataItem(const DataItem* dataItem, DataItem* from_dataItem);

  bool IsFileExist(const std::string& file_name) const;
  // <data dir>/Save/<file_name>
  static std::filesystem::path SavePath(const std::string& file_name);

  // Text <-> Base64 of the cipher text, in place. Decryption raises SaveDecodeError on bad input
  // and leaves the text as it was.
  void ArchiveEncryption(std::string& text) const;
  void ArchiveDecryption(std::string& text) const;

  const SaveStatus& lastSaveStatus() const { return mSaveStatus; }

  // Stops every write to disk for the rest of the run, e.g. when a damaged save could not be moved
  // aside and a write would destroy it. Logged at once and reported by every later save.
  void HoldSaves(std::string reason);
  bool savesHeld() const { return !mHoldReason.empty(); }

 private:
  SaveKey Key() const;  // raises SaveKeyError when the setting is not eight bytes
  void RecordFailure(std::string error);

  void WritePendingSaves();
  bool Save(std::string_view key_whit_dot, const std::string& file_save, bool unless_on_disk);
  bool HoldsBytes(const std::string& file, const std::string& bytes) const;

  SaveStatus mSaveStatus;
  std::string mHoldReason;
  std::vector<std::pair<std::string, std::string>> mPendingSaves;  // key path, file
};

}  // namespace gs
