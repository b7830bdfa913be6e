#pragma once
// The account converter: it has no table; when the configuration manager runs it, it makes sure
// the store holds the player's account, loading the save or starting a new account.
#include "game/core/CSVConverter.h"
#include "game/core/DataItem.h"

namespace gs {

class AccountConfig : public CSVConverter {
 public:
  // Logs "Path : <data dir>" and runs CreateAccount().
  void OnLoadedConverter() override;

  // Loads Save/Account.dat into DataManager::mInstance. When it does not decode, the damaged file
  // is kept aside and Account.dat.bak is tried (see SaveRecovery); only when no save is usable is
  // a new account built, saved and read back. Does nothing without a store.
  static void CreateAccount();
  // The group "Account" of a new account, every key in its order.
  static DataItem NewAccount();
};

}  // namespace gs
