#pragma once
// Unlock lists kept in the save as id lists (Account.UnLockTeam, Account.UnLockUnit,
// Account.UnLockGrid).
#include <functional>
#include <string>
#include <vector>

namespace gs {

// When the save holds `key`, replaces `list` with its entries that `accept` takes, dropping
// repeats. Rejected entries are logged with `what`; if no entry is good the list is left as it
// was (a damaged key must not empty an unlock list). False when the key is missing.
bool ReadUnlockList(const std::string& key, std::vector<int>& list, const std::function<bool(int)>& accept,
                    const char* what);
// Appends `id` unless present, then writes the list under `key` and saves the account file.
void AppendUnlockAndSave(const std::string& key, std::vector<int>& list, int id);

}  // namespace gs
