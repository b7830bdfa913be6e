/*
 * Drives the engine's HTTP client against a local collector that can be told to answer, refuse,
 * stall or go away. A test builds a TestWorld, installs the client on its engine, starts a request
 * and pumps frames until the request reports done, then reads succeeded, status, error or body.
 * Requests are asynchronous, so nothing may be read as a result before that wait. The last test
 * leaves the install out on purpose.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/support/Collector.h"
#include "tests/support/TestWorld.h"

namespace gs::test {
namespace {

using eng::net::HttpClient;
using eng::net::HttpOptions;
using eng::net::HttpRequestPtr;

// Complete enough for the collector to answer 200; the "not a record" case below sends just the
// reason field and gets 400.
const std::string kRecord =
    R"({"logType": "basicPlayerLog", "gameId": "gearstrike", "reason": "MainUI", "channel": "Linux", )"
    R"("deviceUDID": "u", "area": "JP", "gameVersion": "1.0.1", "hg": "yunying", "info3": "", "info2": "", )"
    R"("level": "1", "randString": "x_1001", "info": "level:1"})";

// Frames until the request is done, sleeping a little between them; false after `seconds` of real time.
bool FinishWithin(TestWorld& world, const HttpRequestPtr& r, double seconds) {
  // A steady clock keeps the limit right even if the system time is changed during a test.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!r->done() && std::chrono::steady_clock::now() < end) {
    world.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return r->done();
}

// One row per request. succeeds also settles the error text: it must be empty on success and
// filled on failure.
struct PostCase {
  const char* name;
  const char* control;  // collector mode for the next request; empty: normal
  std::string body;
  bool succeeds;
  long status;
};

// The rows share one collector, so their order matters: each control string carries count=1 and is
// used up by its own request, which lets the next row start from normal behaviour.
TEST(HttpClient, PostOutcomesFollowTheCollectorsAnswer) {
  TestWorld world;
  HttpClient::Install(world.engine());
  Collector collector;
  const PostCase cases[] = {
      {"accepted", "", kRecord, true, 200},
      {"server error", "mode=error&status=500&count=1", kRecord, false, 500},
      {"unavailable", "mode=error&status=503&count=1", kRecord, false, 503},
      {"too many requests", "mode=busy&count=1", kRecord, false, 429},
      {"not a record", "", R"({"reason": "MainUI"})", false, 400},
      {"back to normal", "", kRecord, true, 200},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty control string sends nothing, so "not a record" and "back to normal" also prove
    // that the mode set before them has run out.
    if (*c.control) {
      ASSERT_TRUE(collector.Control(c.control));
    }
    HttpRequestPtr r = HttpClient::Post(collector.Url("/h5/send"), c.body);
    EXPECT_FALSE(r->done());  // never answered inside the call
    ASSERT_TRUE(FinishWithin(world, r, 10));
    EXPECT_EQ(r->succeeded(), c.succeeds);
    EXPECT_EQ(r->status(), c.status);
    EXPECT_EQ(r->error().empty(), c.succeeds);
  }
  // Of the six posts, the two answered with 200 are stored; the refused ones must leave no record.
  EXPECT_EQ(collector.Records().size(), 2u);
}

TEST(HttpClient, ACollectorThatIsDownFailsTheRequest) {
  TestWorld world;
  HttpClient::Install(world.engine());
  Collector collector;
  // Stopped after construction, so the URL still names a real address but nobody answers there.
  collector.Stop();
  HttpRequestPtr r = HttpClient::Post(collector.Url("/h5/send"), kRecord);
  ASSERT_TRUE(FinishWithin(world, r, 10));
  EXPECT_FALSE(r->succeeded());
  // Status 0 means that no HTTP answer arrived, unlike the 4xx and 5xx failures above, which keep
  // their code.
  EXPECT_EQ(r->status(), 0);
  EXPECT_FALSE(r->error().empty());
}

TEST(HttpClient, AHangingCollectorTimesOutWhileFramesGoOn) {
  TestWorld world;
  HttpClient::Install(world.engine());
  Collector collector;
  // The 8000 ms hang is far longer than the 1500 ms limit set below, so the request must end by
  // the client's own timeout and not by a late answer.
  ASSERT_TRUE(collector.Control("mode=hang&ms=8000"));
  HttpOptions o;
  o.totalTimeoutMs = 1500;
  HttpRequestPtr r = HttpClient::Post(collector.Url("/h5/send"), kRecord, o);
  // Frames keep coming while the answer is held: none of them waited for it.
  world.Frames(5);
  EXPECT_FALSE(r->done());
  ASSERT_TRUE(FinishWithin(world, r, 10));
  EXPECT_FALSE(r->succeeded());
  // The first letter is left out so that both "Timed out" and "timed out" match.
  EXPECT_NE(r->error().find("imed out"), std::string::npos) << r->error();
}

TEST(HttpClient, OnlyHttpAndHttpsAddressesAreFetched) {
  TestWorld world;
  HttpClient::Install(world.engine());
  // Covers other schemes, a missing host, an empty string, a missing scheme and a space inside the
  // address.
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "http://", "",
                          "127.0.0.1:8765/h5/send", "http://127.0.0.1/ x", "dict://127.0.0.1:11211/"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(eng::net::IsAllowedUrl(url));
    HttpRequestPtr r = HttpClient::Get(url);
    // No frame has run since Get, so a refused address must be finished by the time the call
    // returns.
    EXPECT_TRUE(r->done());
    EXPECT_FALSE(r->succeeded());
  }
  EXPECT_TRUE(eng::net::IsAllowedUrl("http://127.0.0.1:80/h5/send"));
  // The scheme is matched without regard to case.
  EXPECT_TRUE(eng::net::IsAllowedUrl("HTTPS://127.0.0.1/json"));
}

TEST(HttpClient, AnswersAreCappedAndRedirectsNotFollowed) {
  TestWorld world;
  HttpClient::Install(world.engine());
  // The country text alone is 200 bytes, well over the 64-byte cap set below.
  Collector collector(Collector::Options{.tls = false, .country = std::string(200, 'A')});
  HttpOptions o;
  o.maxResponseBytes = 64;
  HttpRequestPtr big = HttpClient::Get(collector.Url("/country"), o);
  // Started before the first request is waited for, so both are open at once and finish in either
  // order.
  HttpRequestPtr moved = HttpClient::Get(collector.Url("/moved"));
  ASSERT_TRUE(FinishWithin(world, big, 10));
  ASSERT_TRUE(FinishWithin(world, moved, 10));
  EXPECT_FALSE(big->succeeded());
  // Going over the cap drops the whole body; the caller never sees a cut-off piece of 64 bytes.
  EXPECT_TRUE(big->body().empty());
  EXPECT_FALSE(moved->succeeded());
  // The 302 itself is the final result: had the redirect been followed, the status would be that
  // of the target.
  EXPECT_EQ(moved->status(), 302);
}

TEST(HttpClient, HttpsIsVerifiedAgainstTheTrustedCertificate) {
  TestWorld world;
  HttpClient::Install(world.engine());
  Collector collector(Collector::Options{.tls = true, .country = "JP"});
  HttpOptions trusted;
  // The certificate file belongs to this one request. The second Get uses default options and must
  // fail against the same server.
  trusted.caFile = collector.caFile();
  HttpRequestPtr ok = HttpClient::Get(collector.Url("/country"), trusted);
  HttpRequestPtr untrusted = HttpClient::Get(collector.Url("/country"));
  ASSERT_TRUE(FinishWithin(world, ok, 10));
  ASSERT_TRUE(FinishWithin(world, untrusted, 10));
  EXPECT_TRUE(ok->succeeded()) << ok->error();
  EXPECT_EQ(ok->body(), "JP\r\n");
  EXPECT_FALSE(untrusted->succeeded());
  // Verification fails before any HTTP exchange, so there is no status to report.
  EXPECT_EQ(untrusted->status(), 0);
}

TEST(HttpClient, RequestsStillOpenWhenTheEngineStopsEndCancelled) {
  // Declared outside the inner block so that the request handle and the collector both outlive the
  // engine.
  HttpRequestPtr r;
  Collector collector;
  ASSERT_TRUE(collector.Control("mode=hang&ms=3000"));
  {
    TestWorld world;
    HttpClient::Install(world.engine());
    r = HttpClient::Post(collector.Url("/h5/send"), kRecord);
    world.Frames(2);
  }
  // No frames run after the block, so the engine's teardown has to finish the request itself. The
  // 3000 ms hang keeps an answer from getting in first.
  EXPECT_TRUE(r->done());
  EXPECT_FALSE(r->succeeded());
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// Without a client there is nothing to carry the request through later frames, so Post has to
// return one that has already failed.
TEST(HttpClient, WithoutAnInstalledClientRequestsFailAtOnce) {
  TestWorld world;
  auto r = eng::net::HttpClient::Post("http://127.0.0.1:9/h5/send", "{}");
  EXPECT_TRUE(r->done());
  EXPECT_FALSE(r->succeeded());
  EXPECT_EQ(eng::net::HttpClient::Instance(), nullptr);
}

}  // namespace
}  // namespace gs::test
