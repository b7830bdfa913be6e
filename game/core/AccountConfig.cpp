#include "game/core/AccountConfig.h"

#include <exception>

#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "game/core/DataManager.h"
#include "game/core/SaveRecovery.h"
#include "game/core/StringManager.h"

namespace gs {
namespace {
constexpr const char* kAccount = "Account";
constexpr const char* kAccountFile = "Account.dat";
}  // namespace

void AccountConfig::OnLoadedConverter() {
  eng::Log::Info("Path : {}", eng::StoragePaths::DataDir().string());
  CreateAccount();
}

DataItem AccountConfig::NewAccount() {
  DataItem account(kAccount, "", "");
  account.mIsDataGroup = true;
  auto add = [&](const char* key, std::string value) {
    account.mItemList.emplace_back(key, std::move(value), "");
  };
  add("ID", StringManager::getAccountID());
  add("CreateTime", StringManager::getDateString());
  add("LaunchCount", "1");
  add("BGMOn", "True");
  add("AudioOn", "True");
  add("VibrateOn", "True");
  add("Money", "0");
  add("Level", "1");
  add("BugTeamNumber", "0");
  add("BugGridNumber", "0");
  add("UnLockTeam", "101");
  add("RobotTeamGrid", "101:104,");
  add("ClaimTime", StringManager::getDateDayString());
  add("LastFreeVideoDate", "20000101010101");
  add("CurrentChapter", "01");
  add("Chapter01Level", "1");
  add("Chapter02Level", "1");
  return account;
}

void AccountConfig::CreateAccount() {
  DataManager* store = DataManager::mInstance;
  if (!store) {
    eng::Log::Error("CreateAccount: there is no save store");
    return;
  }
  const SaveRecoveryResult loaded = SaveRecovery::Load(*store, kAccount, kAccountFile);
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
