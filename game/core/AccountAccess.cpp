/*
 * Reads and writes account values as text in the DataManager store, with the int helpers
 * converting on top of Get and Set. Changes stay in memory until Save is called. With no store,
 * reads give the fallback and writes do nothing, so callers need no check of their own.
 */
#include "game/core/AccountAccess.h"

#include <algorithm>
#include <limits>

#include "game/core/AccountKeys.h"
#include "game/core/DataManager.h"
#include "game/core/TableText.h"

namespace gs::account {

bool Has(const std::string& key) {
  return DataManager::mInstance && DataManager::mInstance->getDataItemDeep(key) != nullptr;
}

std::optional<std::string> Get(const std::string& key) {
  if (!DataManager::mInstance) return std::nullopt;
  const DataItem* item = DataManager::mInstance->getDataItemDeep(key);
  if (!item) return std::nullopt;
  return item->mValue;
}

std::string GetString(const std::string& key, std::string_view fallback) {
  auto v = Get(key);
  return v ? *v : std::string(fallback);
}

int GetInt(const std::string& key, int fallback) {
  auto v = Get(key);
  int out = fallback;
  // Returns fallback itself, so the result never depends on what a failed parse left in out.
  if (!v || !ParseIntField(*v, out)) return fallback;
  return out;
}

void Set(const std::string& key, const std::string& value) {
  if (DataManager::mInstance) DataManager::mInstance->AddData(key, value, "");
}

void SetInt(const std::string& key, int value) { Set(key, std::to_string(value)); }

int AddCoins(int64_t amount) {
  // Added in 64 bits so the clamp sees the true sum: 30 coins and -50 give 0, not -20. A missing
  // or unreadable balance counts as 0.
  const int64_t sum = static_cast<int64_t>(GetInt(key::kMoney, 0)) + amount;
  const int coins = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
  SetInt(key::kMoney, coins);
  return coins;
}

void Remove(const std::string& key) {
  DataManager* store = DataManager::mInstance;
  // Deleting needs the parent node, found by cutting the key at its last dot; a key without a dot
  // is ignored.
  const size_t dot = key.rfind('.');
  if (!store || dot == std::string::npos) return;
  DataItem* parent = store->getDataItemDeep(key.substr(0, dot));
  if (const DataItem* item = store->getDataItemDeep(key); item && parent)
    DataManager::DeleteDataItem(item, parent);
}

void Save() {
  if (DataManager::mInstance) DataManager::mInstance->SaveDataItemAtFrameEnd(key::kGroup, key::kFile);
}

}  // namespace gs::account
