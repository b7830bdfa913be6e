/*
 * Tests the store's tree of keyed nodes and its path to and from the save file. Values go in
 * through dotted paths, lookups return the live nodes, and loading merges a decoded file into the
 * tree by the same rules that AddDataItem applies to a list. Saving encodes one node with the game
 * key; requests made during a frame are gathered into one write at its end, while a save outside a
 * frame is written at once. A load that fails must leave the tree as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/log/Log.h"
#include "game/core/AccountAccess.h"
#include "tests/game/core/SaveTestSupport.h"

using namespace gs;
using gs::test::SaveStoreTest;

namespace {

// The flag is set by hand because it, and not the presence of children, makes a node a group. The
// merge cases rely on that difference.
DataItem Group(std::string key, std::initializer_list<DataItem> children) {
  DataItem g(std::move(key), "", "");
  g.mIsDataGroup = true;
  for (const DataItem& c : children) g.mItemList.push_back(c);
  return g;
}

// Keeps list order and duplicates, so one comparison shows both a moved key and one added twice.
std::vector<std::string> Keys(const DataItemList& list) {
  std::vector<std::string> keys;
  for (const DataItem& d : list) keys.push_back(d.mKey);
  return keys;
}

}  // namespace

using DataStore = SaveStoreTest;

TEST_F(DataStore, InstanceLivesWithTheComponent) {
  EXPECT_EQ(DataManager::mInstance, store);
  eng::Destroy(store->gameObject());
  world.Frames(1);
  // Other code reaches the store through this static pointer, so it must be cleared when the
  // component goes, or it would point at a dead object.
  EXPECT_EQ(DataManager::mInstance, nullptr);
}

TEST_F(DataStore, AddDataOnEmptyStoreCreatesTheGroupAndOneValue) {
  store->AddData("Account.Money", "50", "");
  ASSERT_EQ(store->mData.size(), 1u);
  const DataItem& account = store->mData.front();
  EXPECT_EQ(account.mKey, "Account");
  EXPECT_TRUE(account.mIsDataGroup);
  // The missing parent is made on the way as a group with an empty value; only the last part of
  // the path gets the value.
  EXPECT_EQ(account.mValue, "");
  ASSERT_EQ(account.mItemList.size(), 1u);
  EXPECT_EQ(account.mItemList.front(), DataItem("Money", "50", ""));
}

TEST_F(DataStore, KeyPathLookups) {
  store->AddData("Account.Money", "50", "");
  store->AddData("Account.Grid.Cell104", "101", "");
  // Keys match by exact case. A leading or trailing dot leaves an empty part, which matches no
  // node, and a path that goes on below a plain value, such as Account.Money.X, finds nothing
  // either.
  const struct {
    const char* path;
    const char* value;  // nullptr: no node
  } cases[] = {
      {"Account", ""},
      {"Account.Money", "50"},
      {"Account.Grid.Cell104", "101"},
      {"Account.Money.X", nullptr},
      {"account.Money", nullptr},
      {"Account.money", nullptr},
      {"Account.", nullptr},
      {"", nullptr},
      {".Account", nullptr},
      {"Nothing", nullptr},
      {"Account.Grid.Cell105", nullptr},
  };
  for (const auto& c : cases) {
    DataItem* node = store->getDataItemDeep(c.path);
    if (!c.value) {
      EXPECT_EQ(node, nullptr) << c.path;
    } else {
      ASSERT_NE(node, nullptr) << c.path;
      EXPECT_EQ(node->mValue, c.value) << c.path;
    }
  }
  EXPECT_TRUE(store->getDataItemDeep("Account")->mIsDataGroup);
  EXPECT_EQ(&store->mData.front(), store->getDataItemDeep("Account"));  // the live node, not a copy
}

TEST_F(DataStore, AddDataOverwritesTheFirstMatchAndKeepsGroups) {
  store->AddData("Account.Grid.A", "1", "");
  store->AddData("Account.Money", "5", "");
  store->AddData("Account.Money", "6", "why");
  store->AddData("Account.Grid", "g", "i");  // value on a group: children and flag stay
  DataItem* account = store->getDataItemDeep("Account");
  // Money was written twice but appears once and in its old place: a second write changes the node
  // and does not append.
  EXPECT_EQ(Keys(account->mItemList), (std::vector<std::string>{"Grid", "Money"}));
  EXPECT_EQ(*store->getDataItemDeep("Account.Money"), DataItem("Money", "6", "why"));
  DataItem* grid = store->getDataItemDeep("Account.Grid");
  EXPECT_TRUE(grid->mIsDataGroup);
  EXPECT_EQ(grid->mValue, "g");
  EXPECT_EQ(grid->mInfo, "i");
  EXPECT_EQ(Keys(grid->mItemList), std::vector<std::string>{"A"});
}

TEST_F(DataStore, LookedUpNodesStayValidWhileTheTreeGrows) {
  store->AddData("Account.Money", "1", "");
  DataItem* money = store->getDataItemDeep("Account.Money");
  // Growth must not move existing nodes, since callers keep the pointers they looked up. 200 new
  // siblings would force a list held in one block of memory to reallocate, and the write through
  // the old pointer would then be lost.
  for (int i = 0; i < 200; ++i) store->AddData("Account.K" + std::to_string(i), "v", "");
  store->AddData("Other.X", "1", "");
  money->mValue = "2";
  EXPECT_EQ(store->getDataItemDeep("Account.Money")->mValue, "2");
}

TEST_F(DataStore, MergeRules) {
  struct Case {
    const char* what;
    DataItem memory;
    DataItem incoming;
    DataItem want;
  };
  // The expected result of a plain value arriving over a group: value and info are replaced, while
  // the group flag and child A stay.
  DataItem value_over_group = Group("G", {DataItem("A", "1", "")});
  value_over_group.mValue = "v";
  value_over_group.mInfo = "n";
  DataItem incoming_value_with_children("G", "v", "n");
  // This node has a child but no group flag, so the merge must treat it as a plain value and pass
  // over the child.
  incoming_value_with_children.mItemList.emplace_back("Ignored", "1", "");
  const Case cases[] = {
      {"new key appended, memory-only kept, in order",
       Group("Account", {DataItem("Money", "5", ""), DataItem("OnlyMem", "1", "")}),
       Group("Account", {DataItem("Money", "9", "x"), DataItem("New", "3", "")}),
       Group("Account",
             {DataItem("Money", "9", "x"), DataItem("OnlyMem", "1", ""), DataItem("New", "3", "")})},
      {"groups merge child by child", Group("Account", {Group("Grid", {DataItem("A", "1", "")})}),
       Group("Account", {Group("Grid", {DataItem("B", "2", ""), DataItem("A", "7", "")})}),
       Group("Account", {Group("Grid", {DataItem("A", "7", ""), DataItem("B", "2", "")})})},
      {"group over a value node makes it a group", Group("Account", {DataItem("G", "old", "")}),
       Group("Account", {Group("G", {DataItem("A", "1", "")})}),
       Group("Account", {Group("G", {DataItem("A", "1", "")})})},
      {"value node over a group keeps flag and children; its own children are not merged",
       Group("Account", {Group("G", {DataItem("A", "1", "")})}),
       Group("Account", {incoming_value_with_children}), Group("Account", {value_over_group})},
  };
  // In the first case Money 5 meets Money 9 and becomes 9, OnlyMem stays where it is, and New goes
  // to the end. Order counts in the comparison, so a merge that rebuilt the list in the file's
  // order would fail.
  for (const Case& c : cases) {
    DataItemList list{c.memory};
    DataManager::AddDataItem(c.incoming, list);
    ASSERT_EQ(list.size(), 1u) << c.what;
    EXPECT_EQ(list.front(), c.want) << c.what;
  }
  DataItemList list{DataItem("A", "1", "")};
  // A key not in the list is appended together with its whole subtree.
  DataManager::AddDataItem(Group("B", {DataItem("C", "2", "")}), list);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(list.back().mItemList.front().mValue, "2");
}

TEST_F(DataStore, ListLookupsAndDeleteByIdentity) {
  // A null parent gives null, so lookups can be chained without a check in between.
  EXPECT_EQ(DataManager::getDataItem("A", nullptr), nullptr);
  EXPECT_EQ(DataManager::getDataItemInList("A", nullptr), nullptr);
  store->AddData("Account.A", "1", "");
  store->AddData("Account.B", "2", "");
  store->AddData("Other.A", "1", "");
  DataItem* account = store->getDataItemDeep("Account");
  EXPECT_EQ(DataManager::getDataItemInList("B", account), store->getDataItemDeep("Account.B"));
  EXPECT_EQ(DataManager::getDataItemInList("C", account), nullptr);

  DataManager::DeleteDataItem(store->getDataItemDeep("Other.A"), account);  // equal, but not this list's
  EXPECT_EQ(Keys(account->mItemList), (std::vector<std::string>{"A", "B"}));
  // The copy has the same key and value as the real node but another address. Deletion goes by
  // address, so nothing may be removed.
  DataItem copy = *store->getDataItemDeep("Account.A");
  DataManager::DeleteDataItem(&copy, account);
  EXPECT_EQ(account->mItemList.size(), 2u);
  DataItem* b = store->getDataItemDeep("Account.B");
  DataManager::DeleteDataItem(store->getDataItemDeep("Account.A"), account);
  EXPECT_EQ(Keys(account->mItemList), std::vector<std::string>{"B"});
  // Removing a neighbour must leave pointers to the other nodes usable.
  EXPECT_EQ(b, store->getDataItemDeep("Account.B"));
  // A null on either side is ignored, and the list keeps its one entry.
  DataManager::DeleteDataItem(nullptr, account);
  DataManager::DeleteDataItem(b, nullptr);
  EXPECT_EQ(account->mItemList.size(), 1u);
}

TEST_F(DataStore, SaveWritesTheNodeWithTheGameKeyAndLoadMergesItBack) {
  store->AddData("Account.Money", "50", "");
  store->AddData("Account.Grid.Cell104", "101", "");
  EXPECT_FALSE(store->IsFileExist("Account.dat"));
  ASSERT_TRUE(store->SaveDataItem("Account", "Account.dat"));  // Save/ is created
  EXPECT_TRUE(store->IsFileExist("Account.dat"));
  // Decoding the bytes with the game key must give back exactly the node in memory, children
  // included.
  EXPECT_EQ(SaveFormat::DecodeFile(ReadBytes(), GameKey()), *store->getDataItemDeep("Account"));

  // Loading over memory: file values win, memory-only values stay, nothing is duplicated.
  store->AddData("Account.Money", "7", "");
  store->AddData("Account.OnlyMemory", "x", "");
  store->LoadDataItem("Whatever", "Account.dat");  // the key is only logged
  EXPECT_EQ(MoneyInStore(), "50");
  EXPECT_EQ(store->getDataItemDeep("Account.OnlyMemory")->mValue, "x");
  // Keys known to memory keep their places: Money and Grid were there first, and OnlyMemory, which
  // the file lacks, stays at the end.
  EXPECT_EQ(Keys(store->getDataItemDeep("Account")->mItemList),
            (std::vector<std::string>{"Money", "Grid", "OnlyMemory"}));
  EXPECT_EQ(store->mData.size(), 1u);
}

// Each write waits for the disk, so the saves the game asks for in one frame are one write at its
// end, holding the last of them, and none when the file holds that already (the backup stays the
// save before); none is lost, also when the store goes away in that frame or the file was changed.
TEST_F(DataStore, AFramesSavesAreOneWriteAtItsEnd) {
  // Saves are gathered only when asked for during a frame, so a component has to make them from
  // its Update.
  struct Spender : eng::Component {
    std::vector<int> coins;  // set and saved in turn in the next frame
    bool dropStore = false;
    void Update() override {
      for (int c : coins) {
        account::SetInt("Account.Money", c);
        account::Save();
      }
      coins.clear();
      // The store is destroyed right after the save requests of the same frame, before their write
      // is due at the frame's end.
      if (dropStore && DataManager::mInstance) eng::Destroy(DataManager::mInstance->gameObject());
    }
  };
  Spender* spender = eng::GameObject::Create("spender")->AddComponent<Spender>();
  // The cases build on each other: each starts with the file and backup the one before it left.
  // The first ends with 300 and no backup, since no file existed. Writing 100 then moves 300 to
  // the backup, and asking for 100 twice more changes neither.
  const struct {
    std::vector<int> coins;
    const char* fileBefore;  // put in place of the save before the frame, when set
    bool dropStore;
    uint64_t writes;  // made in the frame
    const char* money;
    const char* backup;
  } cases[] = {
      {{100, 200, 300}, nullptr, false, 1, "300", ""}, {{}, nullptr, false, 0, "300", ""},
      {{300}, nullptr, false, 0, "300", ""},  // the file holds it already
      {{100}, nullptr, false, 1, "100", "300"},        {{100, 100}, nullptr, false, 0, "100", "300"},
      {{100}, "999", false, 1, "100", "999"},  // the file was changed meanwhile
      {{200}, nullptr, true, 1, "200", "100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.coins));
    // The last case left 100 in the file and 100 is asked for again. A store that compared only
    // with what it wrote last would skip this save and leave 999 on disk, so the comparison has to
    // be with the file itself.
    if (c.fileBefore) WriteBytes("Account.dat", AccountFile(c.fileBefore));
    spender->coins = c.coins;
    spender->dropStore = c.dropStore;
    // The count runs on over the store's life, so only the difference belongs to this frame.
    const uint64_t before = store->lastSaveStatus().mWrites;
    world.Frames(1);
    // After a drop there is no store left to ask for its count; the file and the backup checked
    // below show that the save still happened.
    if (!c.dropStore) {
      EXPECT_EQ(store->lastSaveStatus().mWrites - before, c.writes);
    }
    EXPECT_EQ(MoneyIn(), c.money);
    EXPECT_EQ(MoneyIn("Account.dat.bak"), c.backup);
  }
  // Outside a frame a save is written at once.
  store = NewStore();
  account::SetInt("Account.Money", 5);
  account::Save();
  // No frame is run between the request and this check, so the write must already be done when
  // Save returns.
  EXPECT_EQ(store->lastSaveStatus().mWrites, 1u);
  EXPECT_EQ(MoneyIn(), "5");
}

TEST_F(DataStore, SavingAMissingPathWritesNothing) {
  store->AddData("Other.X", "1", "");
  // Having no node to save counts as success, and not even the directory is made.
  EXPECT_TRUE(store->SaveDataItem("Account", "Account.dat"));
  EXPECT_FALSE(std::filesystem::exists(SaveDir()));
}

TEST_F(DataStore, LoadOfAnUndecodableOrMissingFileRaisesAndLeavesTheTree) {
  store->AddData("Account.Money", "5", "");
  // A full copy, so that a load which changed part of the tree before failing would show up in the
  // last comparison.
  const DataItemList before = store->mData;
  // Three failures in turn: no file at all, a byte order mark followed by text that is not base64,
  // and a real save cut off after 40 bytes. The caller sees the same exception type for each.
  EXPECT_THROW(store->LoadDataItem("Account", "Account.dat"), SaveDecodeError);
  WriteBytes("Account.dat", "\xEF\xBB\xBFnot base64!");
  EXPECT_THROW(store->LoadDataItem("Account", "Account.dat"), SaveDecodeError);
  WriteBytes("Account.dat", AccountFile("9").substr(0, 40));
  EXPECT_THROW(store->LoadDataItem("Account", "Account.dat"), SaveDecodeError);
  EXPECT_EQ(store->mData, before);
}

TEST_F(DataStore, ArchiveEncryptionRoundTripsInPlace) {
  std::string text = "{\"mKey\": \"Account\"}";
  const std::string plain = text;
  store->ArchiveEncryption(text);
  EXPECT_EQ(text, SaveFormat::Encrypt(plain, GameKey()));
  store->ArchiveDecryption(text);
  EXPECT_EQ(text, plain);
  // When decryption fails, the argument must keep its old text, although a successful call
  // overwrites it.
  std::string bad = "@@@@";
  EXPECT_THROW(store->ArchiveDecryption(bad), SaveDecodeError);
  EXPECT_EQ(bad, "@@@@");
}

TEST_F(DataStore, TheKeyNeverReachesTheLog) {
  std::string logged;
  eng::Log::SetCaptureForTesting(
      [&](eng::LogLevel, std::string_view line) { logged += std::string(line) + "\n"; });
  store->AddData("Account.Money", "1", "");
  store->SaveDataItem("Account", "Account.dat");
  store->LoadDataItem("Account", "Account.dat");
  // A failed load may log more than a good one, so that path runs under the capture too.
  WriteBytes("Account.dat", "garbage");
  EXPECT_THROW(store->LoadDataItem("Account", "Account.dat"), SaveDecodeError);
  eng::Log::SetCaptureForTesting({});
  // Shows that the capture did receive the load's messages; otherwise an empty log would pass the
  // check for the key.
  EXPECT_NE(logged.find("LoadDataItem:Account"), std::string::npos);
  const std::string key = eng::Settings::GetString("saveKey", "");
  // The search below means something only if a real key of full length was read from the settings.
  ASSERT_EQ(key.size(), 8u);
  EXPECT_EQ(logged.find(key), std::string::npos);
}
