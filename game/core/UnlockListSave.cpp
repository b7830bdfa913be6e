/*
 * Reads and writes id lists held in the account: reading filters the stored ids into a fresh list
 * and swaps it in only when something survives, while appending writes the whole list back and
 * saves at once.
 */
#include "game/core/UnlockListSave.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "game/core/AccountAccess.h"
#include "game/core/IdListText.h"

namespace gs {

bool ReadUnlockList(const std::string& key, std::vector<int>& list, const std::function<bool(int)>& accept,
                    const char* what) {
  const auto text = account::Get(key);
  if (!text) return false;
  IdListRead read = ReadIdList(*text);
  std::vector<int> good;
  std::vector<std::string> bad = std::move(read.mRejected);
  for (int id : read.mIds) {
    if (!accept(id)) {
      bad.push_back(std::to_string(id));
    } else if (std::find(good.begin(), good.end(), id) == good.end()) {
      good.push_back(id);
    }
  }
  if (!bad.empty()) {
    std::string joined;
    for (const auto& b : bad) joined += (joined.empty() ? "" : " | ") + b;
    eng::Log::Warn("{}: skipped damaged entries [{}] in \"{}\"", key, joined, *text);
  }
  if (good.empty()) {
    eng::Log::Warn("{}: no {} in \"{}\", keeping {}", key, what, *text, JoinIdList(list));
    // True means the key was present, even when the list stays unchanged.
    return true;
  }
  list = std::move(good);
  return true;
}

void AppendUnlockAndSave(const std::string& key, std::vector<int>& list, int id) {
  // A repeated id is not added, yet the list is still written and saved.
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
  account::Set(key, JoinIdList(list));
  account::Save();
}

}  // namespace gs
