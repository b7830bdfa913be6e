/*
 * Checks how telemetry records are built, kept on disk, posted to one of three endpoints and tried
 * again after a failure. SendMsg puts a record in mMsgList and its file, and TryToSendMsg posts it
 * later; SendBasicPlayerLog posts directly and keeps no copy. A posted record stays in the list as
 * sending until its answer arrives, and an accepted one is removed by the next TryToSendMsg.
 * Failures on both routes count in mServerError, which decides when to change endpoint. Most
 * network tests therefore post first, then run frames until nothing is sending.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Clock.h"
#include "game/core/BattleTable.h"
#include "game/services/NetMsgManager.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace gs::test {
namespace {

using Status = NetMsgManager::MsgItemStatus;

// The telemetry component alone on a headless engine, with its data folder in a temp dir.
struct Telemetry {
  // Members are built in declaration order, so the addresses in settings are in place before the
  // world exists, and they outlive it on the way down. Passing a disk folder starts the component
  // on files left there by an earlier run or written by the test.
  explicit Telemetry(const std::vector<std::string>& addresses, const std::filesystem::path& disk = {})
      : settings(addresses), world(1, disk) {
    // The client is installed before the component is created, so that it is there for any post
    // the component makes.
    eng::net::HttpClient::Install(world.engine());
    net = eng::GameObject::Create("Services")->AddComponent<NetMsgManager>();
    world.Frames(1);
    net->InitMsgs();
  }
  std::filesystem::path QueueFile() const { return world.dataDir() / "Save" / "NetMsg.dat"; }
  // The placeholder keeps a file that does not exist apart from one that exists but is empty.
  std::string QueueText() const { return eng::ReadFile(QueueFile()).value_or("<missing>"); }
  int Count(Status s) const {
    int n = 0;
    for (const auto& m : net->mMsgList) n += m.mStatus == s ? 1 : 0;
    return n;
  }
  // Also true when nothing has been posted yet, so call TryToSendMsg before waiting on it. Direct
  // records are not in mMsgList and are not covered; a test that sends them needs its own
  // condition.
  bool Settled() const { return Count(Status::sending) == 0; }
  ServiceSettings settings;
  TestWorld world;
  NetMsgManager* net = nullptr;
};

TEST(NetMsgManager, RecordsAreJsonInTheCollectorsKeyOrderWithValuesEscaped) {
  TestWorld world;
  // The clock is pinned because the queued form writes the present moment into info3, next to the
  // record's own date in info2.
  eng::Clock::SetNowForTesting(*eng::Clock::ParseLocalMoment("20261225101500"));
  auto* net = eng::GameObject::Create("Services")->AddComponent<NetMsgManager>();
  // InitMsgs is not run here, so the id parts are set by hand. Prefix and counter join to form
  // "20261225101500_1001".
  net->mRandString = "20261225101500_";
  net->mSendCount = 1001;
  EXPECT_EQ(
      net->BasicPlayerLogJson("GetMoney", "a\"b\\c\n\t\x01", "", ""),
      R"({"logType": "basicPlayerLog", "gameId": "gearstrike", "reason": "GetMoney", "channel": "", )"
      R"("deviceUDID": "", "area": "Unknow", "gameVersion": "1.0.1", "hg": "yunying", "info3": "", )"
      R"("info2": "", "level": "1", "randString": "20261225101500_1001", "info": "a\"b\\c\n\t\u0001"})");
  // A queued record keeps the id and date it was created with, here from the day before, and does
  // not take the manager's present prefix.
  NetMsgManager::MsgItem item{Status::waiting, "20261224090000_1001", "RES", "x,y", "20261224090000"};
  net->mCurrentServerIndex = 2;
  EXPECT_EQ(
      net->MsgItemJson(item),
      R"({"logType": "basicPlayerLog", "gameName": "vantapod", "gameId": "gearstrike", "reason": "RES", )"
      R"("channel": "", "deviceUDID": "", "area": "Unknow", "gameVersion": "1.0.1", "hg": "yunying", )"
      R"("info3": "20261225101500", "info2": "20261224090000", "level": "1", )"
      R"("randString": "20261224090000_1001", "server": "2", "info": "x,y"})");
  // The pinned time is shared by the whole process and has to be released for the tests that
  // follow.
  eng::Clock::SetNowForTesting(std::nullopt);
}

TEST(NetMsgManager, EndpointFollowsTheSystemLanguage) {
  const std::pair<const char*, int> cases[] = {{"Chinese", 0},
                                               {"ChineseSimplified", 0},
                                               {"ChineseTraditional", 0},
                                               {"Japanese", 0},
                                               {"Korean", 0},
                                               {"English", 1},
                                               {"French", 2},
                                               {"Thai", 2},
                                               {"", 2}};
  for (const auto& [language, index] : cases)
    EXPECT_EQ(NetMsgManager::ServerIndexForLanguage(language), index) << language;
  const char* old = std::getenv("LC_ALL");
  // The value is copied because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = old ? old : "";
  // The language must be set before Telemetry is built, since the endpoint index is already chosen
  // when its constructor returns. Japanese gives 0 and French gives 2.
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  {
    Telemetry t({DeadAddress(), DeadAddress(), DeadAddress()});
    EXPECT_EQ(t.net->mCurrentServerIndex, 0);
  }
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  {
    Telemetry t({DeadAddress(), DeadAddress(), DeadAddress()});
    EXPECT_EQ(t.net->mCurrentServerIndex, 2);
  }
  // A variable that was not set is removed again, because an empty LC_ALL is not the same as none.
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

// The current endpoint is kept until it has four errors, and is then left only for one with
// strictly fewer. With {5, 3, 3} on 0, the count 5 allows a move, endpoints 1 and 2 tie at 3, and
// the lower index 1 wins.
TEST(NetMsgManager, EndpointSwitchRule) {
  struct Case {
    std::array<int, 3> errors;
    int current, expected;
  } const cases[] = {
      {{4, 4, 4}, 2, 2},  // nobody has fewer
      {{5, 3, 3}, 0, 1},  // lowest count, lowest index
      {{3, 0, 0}, 0, 0},  // below four: kept
      {{4, 5, 4}, 0, 0},  // others not lower
      {{6, 2, 1}, 0, 2}, {{0, 9, 4}, 1, 0}, {{1, 1, 7}, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NetMsgManager::ChooseServer(c.errors, c.current), c.expected)
        << c.errors[0] << "," << c.errors[1] << "," << c.errors[2] << " on " << c.current;
}

// The first two fields and the last one are fixed, and everything between them is the info, commas
// included. The date needs all 14 digits, so both the 8-digit and the 10-digit one drop their
// lines. Three of the eight lines survive.
TEST(NetMsgManager, QueueFileLinesBecomeRecordsAndDamagedOnesAreSkipped) {
  const std::string text =
      "20261224090000_1001,RES,,20261224090000\n"            // plain
      "20261224090000_1002,Login,a,b,c,20261224090100\n"     // info with commas
      "only,three,fields\n"                                  // short
      "20261224090000_1003,Login,,20261224\n"                // torn date
      "20261224090000_1004,Login,\xff\xfe,20261224090200\n"  // bad bytes
      ",Login,,20261224090300\n"                             // no id
      "20261224090000_1005,Login,,20261224090400\r\n"        // CR LF
      "20261224090000_1006,Login,,2026122409";               // torn at the end
  const auto items = NetMsgManager::ParseQueueFile(text);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].mIndex, "20261224090000_1001");
  EXPECT_EQ(items[0].mMsg, "RES");
  EXPECT_EQ(items[0].mInfo, "");
  EXPECT_EQ(items[1].mInfo, "a,b,c");
  EXPECT_EQ(items[1].mDate, "20261224090100");
  EXPECT_EQ(items[2].mIndex, "20261224090000_1005");
  EXPECT_EQ(items[2].mDate, "20261224090400");
  for (const auto& m : items) EXPECT_EQ(m.mStatus, Status::waiting);
  // Writing the records back ends each line with a plain LF, so the CR of record 1005 disappears
  // along with the damaged lines.
  EXPECT_EQ(NetMsgManager::QueueFileText(items),
            "20261224090000_1001,RES,,20261224090000\n20261224090000_1002,Login,a,b,c,20261224090100\n"
            "20261224090000_1005,Login,,20261224090400\n");
}

// With twelve records, the newest three are 10 to 12 and the oldest eight are 1 to 8. That makes
// eleven posts and leaves only record 9 waiting for the next attempt.
TEST(NetMsgManager, OneAttemptPostsTheThreeNewestThenTheEightOldest) {
  Collector collector;
  Telemetry t({collector.Address(), collector.Address(), collector.Address()});
  for (int i = 1; i <= 12; ++i) t.net->SendMsg("Login", "n" + std::to_string(i));
  t.net->TryToSendMsg();
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(t.net->mMsgList[static_cast<size_t>(i - 1)].mStatus, i == 9 ? Status::waiting : Status::sending)
        << i;
  ASSERT_TRUE(RunRealtime(t.world, [&] { return t.Settled(); }));
  EXPECT_EQ(collector.Records().size(), 11u);
  t.net->TryToSendMsg();  // clears the accepted, posts record 9
  ASSERT_EQ(t.net->mMsgList.size(), 1u);
  EXPECT_EQ(t.net->mMsgList[0].mInfo, "n9");
  ASSERT_TRUE(RunRealtime(t.world, [&] { return t.Settled(); }));
  const auto records = collector.Records();
  ASSERT_EQ(records.size(), 12u);
  EXPECT_EQ(records.back()["info"], "n9");
  // The counter starts at 1000 and rises before use, so the ninth record has 1009. It keeps that
  // id although it is posted last.
  EXPECT_EQ(records.back()["randString"], t.net->mRandString + "1009");
  // Record 9 has been accepted but is still listed; this third attempt removes it and empties the
  // file.
  t.net->TryToSendMsg();
  EXPECT_TRUE(t.net->mMsgList.empty());
  EXPECT_EQ(t.QueueText(), "");
}

TEST(NetMsgManager, DirectRecordsAreStoredInOrderAndShareIdsWithTheQueue) {
  Collector collector;
  Telemetry t({collector.Address(), collector.Address(), collector.Address()});
  const char* reasons[] = {"MainUI", "FIGHT", "VICTORY", "GetMoney"};
  for (const char* reason : reasons) {
    t.net->SendBasicPlayerLog(reason, "level:1");
    // Each record must arrive before the next is sent, otherwise separate posts could reach the
    // collector in another order and fail the checks below.
    const size_t before = collector.Records().size();
    ASSERT_TRUE(RunRealtime(t.world, [&] { return collector.Records().size() > before; }));
  }
  t.net->SendMsg("Login", "");
  // The four direct records used 1001 to 1004 from the same counter, so the first queued one gets
  // 1005.
  EXPECT_EQ(t.net->mMsgList.back().mIndex, t.net->mRandString + "1005");
  const auto records = collector.Records();
  ASSERT_EQ(records.size(), 4u);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i]["reason"], reasons[i]);
    EXPECT_EQ(records[i]["randString"], t.net->mRandString + std::to_string(1001 + i));
  }
  EXPECT_EQ(t.QueueText().find("MainUI"), std::string::npos);  // direct records are never queued
}

TEST(NetMsgManager, QueuedRecordsOutliveACollectorThatIsDown) {
  Collector collector;
  const std::string address = collector.Address();
  // The address is read first and the collector stopped afterwards, which leaves a real port with
  // nothing answering on it.
  collector.Stop();
  std::filesystem::path disk;
  TempDir keep;
  {
    Telemetry t({address, address, address});
    t.net->SendMsg("RES", "");
    t.net->SendBasicPlayerLog("MainUI", "level:1");
    t.net->TryToSendMsg();
    // Settled sees only the queued record. Waiting for two errors as well makes sure the direct
    // post has failed before the counts are checked.
    ASSERT_TRUE(RunRealtime(t.world, [&] { return t.Settled() && t.net->mServerError[1] >= 2; }));
    EXPECT_EQ(t.Count(Status::failed), 1);
    EXPECT_EQ(t.net->mServerError, (std::array<int, 3>{0, 2, 0}));  // English: endpoint 1
    const std::string queued = t.QueueText();
    EXPECT_NE(queued.find(",RES,,"), std::string::npos);
    EXPECT_EQ(queued.find("MainUI"), std::string::npos);
    // The copy is made while the first run is still alive, and keep is declared outside the block
    // so the files last until the second run loads them.
    std::filesystem::copy(t.world.dataDir(), keep.path(), std::filesystem::copy_options::recursive);
  }
  collector.Start();  // back, on the same port
  Telemetry again({address, address, address}, keep.path());
  ASSERT_EQ(again.net->mMsgList.size(), 1u);
  EXPECT_EQ(again.net->mMsgList[0].mMsg, "RES");
  again.net->TryToSendMsg();
  ASSERT_TRUE(RunRealtime(again.world, [&] { return again.Settled(); }));
  const auto records = collector.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["reason"], "RES");
  // The accepted record is still at index 0 because no further TryToSendMsg has cleared it. The id
  // read back from disk is the one posted, so a retry in a later run keeps its identity.
  EXPECT_EQ(records[0]["randString"], again.net->mMsgList[0].mIndex);
  EXPECT_EQ(collector.Records().size(), 1u);  // the direct record of the first run is gone for good
}

// Four lost direct records give the errors {0, 4, 0}. Endpoints 0 and 2 tie, so the move goes to
// 0, and it happens before the post: the queued record arrives at the first try with "server" set
// to 0.
TEST(NetMsgManager, FourFailuresMoveToTheEndpointWithFewerErrors) {
  Collector collector;
  const std::string dead = DeadAddress();
  Telemetry t({collector.Address(), dead, collector.Address()});  // English: starts on the dead one
  ASSERT_EQ(t.net->mCurrentServerIndex, 1);
  for (int i = 0; i < 4; ++i) t.net->SendBasicPlayerLog("MainUI", "lost");
  ASSERT_TRUE(RunRealtime(t.world, [&] { return t.net->mServerError[1] == 4; }));
  t.net->SendMsg("Login", "");
  t.net->TryToSendMsg();
  EXPECT_EQ(t.net->mCurrentServerIndex, 0);
  ASSERT_TRUE(RunRealtime(t.world, [&] { return t.Settled(); }));
  const auto records = collector.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["reason"], "Login");
  EXPECT_EQ(records[0]["server"], "0");
}

TEST(NetMsgManager, ErrorAnswersAndTimeOutsAreFailures) {
  Collector collector;
  Telemetry t({collector.Address(), collector.Address(), collector.Address()});
  int errors = 0;
  for (const char* control : {"mode=error&status=500&count=1", "mode=error&status=503&count=1",
                              "mode=busy&count=1", "mode=hang&ms=4000&count=1"}) {
    SCOPED_TRACE(control);
    ASSERT_TRUE(collector.Control(control));
    t.net->SendMsg("Login", "");
    t.net->TryToSendMsg();
    t.world.Frames(3);  // frames go on while the post is out
    ASSERT_TRUE(RunRealtime(t.world, [&] { return t.Settled(); }));
    EXPECT_EQ(t.Count(Status::failed), 1);
    // Errors add up over the loop as 1, 2, 3, 4. The fourth post starts with only three, below the
    // limit for a move, so all four failures land on endpoint 1.
    EXPECT_EQ(t.net->mServerError[1], ++errors);
    // A failed record stays in the list, so without this the next round would find more than one
    // failure.
    t.net->mMsgList.clear();
  }
  EXPECT_TRUE(collector.Records().empty());
}

TEST(NetMsgManager, AFullQueueIsThinnedBelowTheLimit) {
  TempDir disk;
  std::string text;
  for (int i = 0; i < 250; ++i) text += "old_" + std::to_string(i) + ",Login,,20261224090000\n";
  // The file has to exist before Telemetry is built, because its constructor runs InitMsgs, which
  // loads the queue.
  ASSERT_TRUE(eng::WriteFileAtomic(disk.path() / "Save" / "NetMsg.dat", text));
  Telemetry t({DeadAddress(), DeadAddress(), DeadAddress()}, disk.path());
  // Loading alone does not thin the queue; all 250 records are present until SendMsg adds another.
  ASSERT_EQ(t.net->mMsgList.size(), 250u);
  t.net->SendMsg("RES", "");
  EXPECT_LT(t.net->mMsgList.size(), 200u);
  EXPECT_GT(t.net->mMsgList.size(), 100u);
  EXPECT_EQ(t.net->mMsgList.back().mMsg, "RES");
  EXPECT_EQ(t.net->mMsgList[t.net->mMsgList.size() - 2].mIndex, "old_249");  // the newest old one stays
  // The file must be rewritten to match the thinned list, or the dropped records would return at
  // the next start.
  EXPECT_EQ(NetMsgManager::ParseQueueFile(t.QueueText()).size(), t.net->mMsgList.size());
}

// Level 10 is the last one with periodic attempts. Eleven seconds are enough for exactly one, and
// it is counted even though the queue is empty.
TEST(NetMsgManager, PeriodicAttemptsRunOnlyUpToLevelTen) {
  for (const auto& [level, attempts] :
       {std::pair{1, 1}, std::pair{10, 1}, std::pair{11, 0}, std::pair{40, 0}}) {
    Telemetry t({DeadAddress(), DeadAddress(), DeadAddress()});
    // Telemetry has no BattleTable of its own, so the level is supplied here before the time runs.
    auto* table = eng::GameObject::Create("BattleTable")->AddComponent<BattleTable>();
    table->mLevel = level;
    t.world.Seconds(11);
    EXPECT_EQ(t.net->mSendAttempts, attempts) << "level " << level;
  }
}

TEST(NetMsgManager, AMissingQueueFileIsCreatedEmpty) {
  Telemetry t({DeadAddress(), DeadAddress(), DeadAddress()});
  EXPECT_TRUE(std::filesystem::exists(t.QueueFile()));
  EXPECT_EQ(t.QueueText(), "");
  EXPECT_TRUE(t.net->mMsgList.empty());
  // Fourteen date digits and an underscore make 15 characters. With the counter at 1000, the first
  // record of a run ends in 1001.
  EXPECT_EQ(t.net->mRandString.size(), 15u);
  EXPECT_EQ(t.net->mSendCount, 1000);
}

}  // namespace
}  // namespace gs::test
