// The local collector tool itself: what it accepts, and going down and coming back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "tests/support/Collector.h"

namespace gs::test {
namespace {

// The direct layout has 13 keys and the queued one below has 15, adding gameName and server. Key
// order matters to the checker, so keep it when editing.
const char* kDirect =
    R"({"logType": "basicPlayerLog", "gameId": "gearstrike", "reason": "MainUI", "channel": "Linux", )"
    R"("deviceUDID": "u", "area": "JP", "gameVersion": "1.0.1", "hg": "yunying", "info3": "", "info2": "", )"
    R"("level": "1", "randString": "x_1001", "info": "level:1"})";
const char* kQueued =
    R"({"logType": "basicPlayerLog", "gameName": "vantapod", "gameId": "gearstrike", "reason": "RES", )"
    R"("channel": "Linux", "deviceUDID": "u", "area": "JP", "gameVersion": "1.0.1", "hg": "yunying", )"
    R"("info3": "20261225101500", "info2": "20261225101400", "level": "1", "randString": "x_1002", )"
    R"("server": "1", "info": ""})";

// Returns 0 when no HTTP answer came at all, such as a refused connection, which keeps that apart
// from any real status. Every call makes a new client and so a new connection.
int PostStatus(const Collector& c, const std::string& path, const std::string& body) {
  httplib::Client client("127.0.0.1", c.port());
  client.set_connection_timeout(2);
  auto res = client.Post(path.c_str(), body, "application/json");
  return res ? res->status : 0;
}

TEST(CollectorTool, AcceptsOnlyRecordsOfEitherLayout) {
  Collector c;
  const std::string direct = kDirect;
  // The last two cases edit the good record: replace swaps the 12 characters of the level pair for
  // one with a bare number, and insert(1) puts a key right after the opening brace.
  const std::pair<std::string, int> cases[] = {
      {direct, 200},
      {kQueued, 200},
      {"", 400},
      {"not json", 400},
      {"[" + direct + "]", 400},         // not one object
      {direct + direct, 400},            // two objects
      {R"({"reason": "MainUI"})", 400},  // keys missing
      {std::string(direct).replace(direct.find("\"level\": \"1\""), 12, "\"level\": 1"), 400},  // a number
      {std::string(direct).insert(1, R"("extra": "x", )"), 400},  // a key too many
  };
  for (const auto& [body, status] : cases) EXPECT_EQ(PostStatus(c, "/h5/send", body), status) << body;
  // Only the two accepted bodies may be stored; a rejected one that leaked through would change
  // this count.
  const auto stored = c.Records();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["reason"], "MainUI");
  EXPECT_EQ(stored[1].begin().key(), "logType");
  EXPECT_EQ(std::next(stored[1].begin()).key(), "gameName");  // stored in the order sent
  EXPECT_EQ(PostStatus(c, "/events", R"({"sdk": "social", "event": "level_10", "params": {}})"), 200);
  EXPECT_EQ(PostStatus(c, "/events", R"({"event": "level_10"})"), 400);
  EXPECT_EQ(c.Events().size(), 1u);
}

TEST(CollectorTool, GoesDownForAWhileAndComesBackOnTheSamePort) {
  Collector c;
  ASSERT_TRUE(c.Control("mode=down&ms=1500"));
  bool refused = false;
  // The server is stopped from another thread after the control call is answered, so early posts
  // may still succeed. Polling covers about 2 seconds.
  for (int i = 0; i < 100 && !refused; ++i) {
    refused = PostStatus(c, "/h5/send", kDirect) == 0;
    if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(refused);
  const size_t before = c.Records().size();  // posts that came in before it stopped
  // The limit is far above the 1.5 seconds of downtime, so it only ends a run where the collector
  // never returns.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (status != 200 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = PostStatus(c, "/h5/send", kDirect);
  }
  EXPECT_EQ(status, 200);
  // The loop stops at the first 200, and refused posts store nothing, so exactly one record is
  // added.
  EXPECT_EQ(c.Records().size(), before + 1);
}

}  // namespace
}  // namespace gs::test
