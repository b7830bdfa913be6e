#include "game/core/AccountConfig.h"

#include <exception>

#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "game/core/AccountKeys.h"
#include "game/core/DataManager.h"
#include "game/core/DateText.h"
#include "game/core/FlagText.h"
#include "game/core/SaveRecovery.h"
#include "game/core/StringManager.h"
#include "game/core/TableText.h"

namespace gs {
namespace {
// The progress numbers: one that does not parse would read as its default and the next save
// would write that over the player's level or coins, so the file counts as damaged instead.
constexpr const char* kProgressNumbers[] = {key::kLevel,          key::kMoney,          key::kChapter01Level,
                                            key::kChapter02Level, key::kChapter03Level, key::kChapter04Level,
                                            key::kChapter05Level, key::kBugTeamNumber,  key::kBugGridNumber};

std::string BadProgressValue(const DataItem& account) {
  for (const char* key : kProgressNumbers)
    for (const DataItem& item : account.mItemList) {
      int value = 0;
      if (item.mKey == key::Leaf(key) && !ParseIntField(item.mValue, value))
        return std::string(key) + " is not a number";
    }
  return {};
}

constexpr const char* kAccount = key::kGroup;
constexpr const char* kAccountFile = key::kFile;
}  // namespace

void AccountConfig::OnLoadedConverter() {
  eng::Log::Info("Path : {}", eng::StoragePaths::DataDir().string());
  CreateAccount();
}

DataItem AccountConfig::NewAccount() {
  DataItem account(kAccount, "", "");
  account.mIsDataGroup = true;
  auto add = [&](const char* path, std::string value) {
    account.mItemList.emplace_back(std::string(key::Leaf(path)), std::move(value), "");
  };
  add(key::kID, StringManager::getAccountID());
  add(key::kCreateTime, StringManager::getDateString());
  add(key::kLaunchCount, "1");
  add(key::kBGMOn, flag_text::Text(true));
  add(key::kAudioOn, flag_text::Text(true));
  add(key::kVibrateOn, flag_text::Text(true));
  add(key::kMoney, "0");
  add(key::kLevel, "1");
  add(key::kBugTeamNumber, "0");
  add(key::kBugGridNumber, "0");
  add(key::kUnLockTeam, "101");
  add(key::kRobotTeamGrid, "101:104,");
  add(key::kClaimTime, StringManager::getDateDayString());
  add(key::kLastFreeVideoDate, date_text::kLongAgo);
  add(key::kCurrentChapter, "01");
  add(key::kChapter01Level, "1");
  add(key::kChapter02Level, "1");
  return account;
}

void AccountConfig::CreateAccount() {
  DataManager* store = DataManager::mInstance;
  if (!store) {
    eng::Log::Error("CreateAccount: there is no save store");
    return;
  }
  const SaveRecoveryResult loaded = SaveRecovery::Load(*store, kAccount, kAccountFile, BadProgressValue);
  switch (loaded.mSource) {
    case SaveSource::kFile:
      return;
    case SaveSource::kBackup:
      // Put the account back under its own name at once, so the next start finds it there.
      store->SaveDataItem(kAccount, kAccountFile);
      return;
    case SaveSource::kNone:
      break;
  }
  DataManager::AddDataItem(NewAccount(), store->mData);
  if (!store->SaveDataItem(kAccount, kAccountFile)) return;  // reported; the game goes on in memory
  try {
    store->LoadDataItem(kAccount, kAccountFile);
  } catch (const std::exception& e) {
    // The file just written does not read back: keep playing from memory, later saves rewrite it.
    eng::Log::Critical("the new account file does not read back: {}", e.what());
  }
}

}  // namespace gs
