/*
 * Gives the save tests a fresh store in a temporary folder and ways to look at a save from
 * outside. The write helpers put raw bytes or an encoded account on disk, and the read helpers
 * decode a file or ask the store, so a test can compare both. The data folder override is global,
 * set on construction and cleared on destruction.
 */
#pragma once
// A headless world with one save store whose data folder is the world's temp folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/io/StoragePaths.h"
#include "engine/core/settings/Settings.h"
#include "game/core/DataManager.h"
#include "game/core/SaveFormat.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

class SaveStoreTest : public ::testing::Test {
 public:
  SaveStoreTest() {
    // Set before the store is created, so that whatever the store does from then on sees the
    // temporary folder.
    eng::StoragePaths::SetDataDirOverride(world.dataDir());
    store = NewStore();
  }
  // Runs while world still exists; a leftover override would point later tests at this test's
  // folder.
  ~SaveStoreTest() override { eng::StoragePaths::SetDataDirOverride({}); }

  static DataManager* NewStore() {
    return eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
  }
  // Dereferenced unchecked: the "saveKey" setting must hold exactly eight bytes whenever this is
  // called.
  static SaveKey GameKey() { return *SaveFormat::MakeKey(eng::Settings::GetString("saveKey", "")); }

  std::filesystem::path SaveDir() const { return world.dataDir() / "Save"; }
  std::filesystem::path SaveFile(const std::string& name = "Account.dat") const { return SaveDir() / name; }

  std::string ReadBytes(const std::string& name = "Account.dat") const {
    std::ifstream in(SaveFile(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(SaveDir());
    std::ofstream(SaveFile(name), std::ios::binary) << bytes;
  }
  // A well-formed save of an account holding only Money.
  static std::string AccountFile(const std::string& money) {
    DataItem account("Account", "", "");
    account.mIsDataGroup = true;
    account.mItemList.emplace_back("Money", money, "");
    return SaveFormat::EncodeFile(account, GameKey());
  }
  // Money of the account in a file, or "" when the file does not decode.
  std::string MoneyIn(const std::string& name = "Account.dat") const {
    try {
      DataItem root = SaveFormat::DecodeFile(ReadBytes(name), GameKey());
      // A wrong root name or a missing Money also gives "", just like a file that does not decode.
      if (root.mKey != "Account") return "";
      DataItem* money = DataManager::getDataItem("Money", &root.mItemList);
      return money ? money->mValue : "";
    } catch (const SaveDecodeError&) {
      return "";
    }
  }
  std::set<std::string> SaveDirNames() const {
    std::set<std::string> names;
    std::error_code ec;
    // With an error code a missing folder yields an empty set; without it the iterator would
    // throw.
    for (const auto& e : std::filesystem::directory_iterator(SaveDir(), ec))
      names.insert(e.path().filename().string());
    return names;
  }
  std::string MoneyInStore() const {
    DataItem* m = store->getDataItemDeep("Account.Money");
    // Keeps a missing node apart from one whose value is empty.
    return m ? m->mValue : "<none>";
  }

  TestWorld world;
  DataManager* store = nullptr;
};

}  // namespace gs::test
