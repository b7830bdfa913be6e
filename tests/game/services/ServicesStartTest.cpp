// The reporting services in the real game: start-up record, identity, country, events, back key.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameHost.h"
#include "content/prefabs/RegisterContent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/io/AtomicFile.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/AppWindow.h"
#include "engine/platform/ServiceEvents.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/core/StringManager.h"
#include "game/flow/MainUI.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetAddressManager.h"
#include "game/services/NetMsgManager.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/GameScenario.h"

namespace gs::test {
namespace {

// The game from its first scene to the main screen, on a data folder copied from `disk`.
struct Game : GameScenario {
  // The saved data goes in before Start(), so the start sees what an earlier run left. The result
  // is kept in `ready` for the test to assert, because gtest's ASSERT macros cannot be used in a
  // constructor.
  explicit Game(const std::filesystem::path& disk = {}) {
    DataFrom(disk);
    ready = Start();
  }
  // Reads the whole file again at each call, so two calls can be compared by size and back() is
  // the newest event. A file that does not exist gives an empty list; a line that is not valid
  // JSON throws out of the test.
  std::vector<nlohmann::json> EventLines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(world().dataDir() / "events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  bool ready = false;
};

// `c` must have been made with tls = true: otherwise Url() gives plain http and caFile() names a
// certificate that was not created.
nlohmann::json CountryAt(const Collector& c) {
  return {{"countryLookupUrl", c.Url("/country")}, {"countryLookupCaFile", c.caFile()}};
}

// Returns the first match, which is the oldest. The pointer leads into `records`, so it is good
// just as long as that vector lives. Each record looked at must have a "reason", since operator[]
// on a const object may not be used with a missing key.
const nlohmann::ordered_json* Find(const std::vector<nlohmann::ordered_json>& records,
                                   const std::string& reason) {
  for (const auto& r : records)
    if (r["reason"] == reason) return &r;
  return nullptr;
}

TEST(ServicesStart, FirstStartRegistersAndLaterStartsLogIn) {
  Collector collector;
  // The country has its own HTTPS collector, so its answer can be changed later without touching
  // the one that takes the records.
  Collector country(Collector::Options{.tls = true, .country = "JP"});
  ServiceSettings settings({collector.Address(), collector.Address(), collector.Address()},
                           CountryAt(country));
  // Declared outside the block, so the copied save outlives the first Game and can feed the
  // second.
  TempDir keep;
  std::string id;
  {
    Game game;
    ASSERT_TRUE(game.ready);
    // Records travel over a real socket, so the test polls while frames run instead of counting
    // frames. The temporary vectors are fine here because the pointers are just tested for null.
    ASSERT_TRUE(RunRealtime(game.world(), [&] {
      return Find(collector.Records(), "RES") && Find(collector.Records(), "MainUI");
    }));
    // The country answer comes from another server than the records and may arrive later, so it
    // gets its own wait.
    ASSERT_TRUE(RunRealtime(game.world(), [] { return NetAddressManager::mInstance->mCountry == "JP"; }));
    EXPECT_EQ(account::GetString("Account.REGISTER"), "1");
    EXPECT_EQ(account::GetString("Account.Country"), "JP");
    id = account::GetString("Account.ID");
    ASSERT_FALSE(id.empty());
    // One snapshot held in a variable: `res` and `main` below are references into it.
    const auto records = collector.Records();
    const auto& res = *Find(records, "RES");
    EXPECT_EQ(res["deviceUDID"], id);
    EXPECT_EQ(res["channel"], eng::AppWindow::PlatformName());
    EXPECT_EQ(res["gameName"], "vantapod");
    EXPECT_EQ(res["info"], "");
    const auto& main = *Find(records, "MainUI");
    EXPECT_EQ(main["deviceUDID"], id);
    EXPECT_NE(main["info"].get<std::string>().find(";Money:"), std::string::npos);
    // Start-up of the attribution service is in the event file, without its key.
    const auto events = game.EventLines();
    // The size is asserted before indexing, so a short file fails the test instead of reading past
    // the end.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "launch");
    EXPECT_EQ(events[1]["event"], "init");
    EXPECT_EQ(events[1]["params"]["key"], "set");
    std::filesystem::copy(game.world().dataDir(), keep.path(), std::filesystem::copy_options::recursive);
  }
  // The second start: "Login", the register mark untouched; a country answer that is no country
  // text leaves the stored one.
  ASSERT_TRUE(country.Control("country=%01%1b%5b31m"));
  Game again(keep.path());
  ASSERT_TRUE(again.ready);
  // The first run's records are still in the collector's file, so the wait looks for the reason
  // "Login" and not for a number of records.
  ASSERT_TRUE(RunRealtime(again.world(), [&] { return Find(collector.Records(), "Login") != nullptr; }));
  // The stored country is "JP" already, so checking it at once would prove nothing. The test waits
  // for a lookup first, then runs 30 more frames before it looks.
  ASSERT_TRUE(RunRealtime(again.world(), [] { return NetAddressManager::mInstance->mLookups >= 1; }));
  again.world().Frames(30);
  EXPECT_EQ(NetAddressManager::mInstance->mCountry, "JP");
  EXPECT_EQ(account::GetString("Account.REGISTER"), "1");
  // The temporary vector lives until the end of the full expression, so the pointer from Find() is
  // still good during the comparison.
  EXPECT_EQ((*Find(collector.Records(), "Login"))["deviceUDID"], id);
  EXPECT_EQ((*Find(collector.Records(), "Login"))["area"], "JP");
}

TEST(ServicesStart, WithoutNetworkTheCountryStaysUnknownAndIsAskedEveryMinute) {
  const std::string dead = DeadAddress();
  ServiceSettings settings({dead, dead, dead}, {{"countryLookupUrl", "https://" + dead + "/country"}});
  Game game;
  ASSERT_TRUE(game.ready);
  // The start-up record has to reach the failed state and stay in the list, as its sole entry; the
  // same record is then looked for in the file on disk.
  ASSERT_TRUE(RunRealtime(game.world(), [] {
    const NetMsgManager* net = NetMsgManager::mInstance;
    return net->mMsgList.size() == 1 && net->mMsgList[0].mStatus == NetMsgManager::MsgItemStatus::failed;
  }));
  EXPECT_EQ(NetMsgManager::mInstance->mMsgList[0].mMsg, "RES");
  const auto queued = eng::ReadFile(game.world().dataDir() / "Save" / "NetMsg.dat");
  ASSERT_TRUE(queued);
  EXPECT_NE(queued->find(",RES,,"), std::string::npos);
  EXPECT_EQ(NetAddressManager::mInstance->mCountry, "Unknow");
  EXPECT_EQ(NetAddressManager::mInstance->mLookups, 1);
  // 61 seconds is just past one interval and well short of two, so the count goes from 1 to
  // exactly 2.
  game.world().Seconds(61);
  EXPECT_EQ(NetAddressManager::mInstance->mLookups, 2);
  EXPECT_FALSE(account::Has("Account.Country"));
}

TEST(ServicesStart, CountryAnswers) {
  // Blanks and line ends around the text are dropped, while the space inside "Viet Nam" stays.
  // Nothing left, a control character inside or a byte outside ASCII gives no country. The two
  // long rows fix the limit: 64 characters pass, 65 do not.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"JP\r\n", "JP"},
      {"  US \r\n", "US"},
      {"DE\r\n\r\n", "DE"},
      {"Viet Nam", "Viet Nam"},
      {"", std::nullopt},
      {"\r\n", std::nullopt},
      {"J\nP", std::nullopt},
      {"\x1b[31mJP", std::nullopt},
      {"JP\x7f", std::nullopt},
      {"\xc3\xa9", std::nullopt},
      {std::string(65, 'A'), std::nullopt},
      {std::string(64, 'A'), std::string(64, 'A')}};
  for (const auto& [answer, expected] : cases)
    EXPECT_EQ(NetAddressManager::CountryFromAnswer(answer), expected) << answer;
}

TEST(ServicesStart, AttributionEventsCarryTheirParametersAndSocialNeedsItsService) {
  const std::string dead = DeadAddress();
  ServiceSettings settings({dead, dead, dead});
  Game game;
  ASSERT_TRUE(game.ready);
  account::Remove("Account.CurrentChapter");
  BattleTable::mInstance->mLevel = 12;
  AttributionManager& a = *AttributionManager::mInstance;
  a.Tracking_RichEvent("Victory", "level:12");
  const auto params = a.RichEventParams("level:12");
  // The whole map is compared, so an extra or missing key fails too. Keys are matched letter for
  // letter, "verion" included.
  const eng::EventParams expected = {{"addition", "level:12"}, {"verion", "1.0.1"}, {"uid", a.deviceUDID},
                                     {"level", "12"},          {"chapter01", "12"}, {"chapter02", "1"}};
  EXPECT_EQ(params, expected);
  EXPECT_EQ(a.deviceUDID, account::GetString("Account.ID"));
  auto events = game.EventLines();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["sdk"], "attribution");
  EXPECT_EQ(events.back()["event"], "Victory");
  EXPECT_EQ(events.back()["params"]["verion"], "1.0.1");
  EXPECT_EQ(events.back()["params"]["chapter01"], "12");

  a.Tracking_RichEvent_Social("level_10", "level:10");
  events = game.EventLines();
  EXPECT_EQ(events.back()["sdk"], "social");
  EXPECT_EQ(events.back()["params"]["description"], "level_10");
  // `events` still holds the list read after the first social call, so an equal size at the end
  // shows that the second call wrote no line.
  eng::SocialSdk::ResetForTesting();  // not initialised: skipped without a word
  a.Tracking_RichEvent_Social("level_20", "level:20");
  EXPECT_EQ(game.EventLines().size(), events.size());
}

TEST(ServicesStart, TheBackKeySendsTheGameToTheBackgroundWithoutQuitting) {
  const std::string dead = DeadAddress();
  ServiceSettings settings({dead, dead, dead});
  Game game;
  ASSERT_TRUE(game.ready);
  // On the bare main screen: the first start's card, tutorial and daily reward put away first
  // (while a panel is up the key closes it instead).
  ASSERT_TRUE(game.ClaimCard());
  game.PutTutorialAway();
  account::Set("Account.ClaimTime", StringManager::getDateDayString());
  game.world().Frames(2);
  ASSERT_FALSE(game.ui().PanelIsUp());
  // The counter is static and may already have counted requests from earlier tests, so the check
  // is on its growth by one.
  const int before = eng::AppWindow::BackgroundRequests();
  eng::InputInjector::Key(eng::Key::Escape);
  game.world().Frames(3);
  EXPECT_EQ(eng::AppWindow::BackgroundRequests(), before + 1);
  EXPECT_FALSE(game.world().engine().quitRequested());
  EXPECT_TRUE(MainUI::mInstance != nullptr);
}

}  // namespace
}  // namespace gs::test
