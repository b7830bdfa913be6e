// AdManager over the ad network's worker thread: what the network reports is handled on the main
// thread, the latest caller is paid, the music is ducked while a video shows, failed loads are
// retried every three seconds, and a malformed key in the settings is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdVideoOverlay.h"
#include "game/core/BackgroundMusic.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetMsgManager.h"
#include "tests/support/TestWorld.h"

namespace gs {
namespace {

eng::AdNetworkConfig Quick(double fill = 1) {
  eng::AdNetworkConfig c;
  c.initSeconds = 1;
  c.loadSeconds = 2;
  c.fillRate = fill;
  c.failRate = 0;
  c.videoSeconds = 3;
  c.endCardSeconds = 1;
  return c;
}

// Log lines with the frame they were written in; the network's thread writes some.
struct LogLines {
  std::mutex mutex;
  std::vector<std::pair<int64_t, std::string>> lines;
  LogLines() {
    eng::Log::SetCaptureForTesting([this](eng::LogLevel, std::string_view line) {
      std::lock_guard<std::mutex> lock(mutex);
      lines.emplace_back(eng::Time::frameCount(), std::string(line));
    });
  }
  ~LogLines() { eng::Log::SetCaptureForTesting({}); }
  std::vector<int64_t> FramesOf(const std::string& start) {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<int64_t> out;
    for (const auto& [frame, line] : lines)
      if (line.rfind(start, 0) == 0) out.push_back(frame);
    return out;
  }
  bool Mentions(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& l : lines)
      if (l.second.find(text) != std::string::npos) return true;
    return false;
  }
};

class AdManagerThreads : public ::testing::Test {
 protected:
  void Build(const eng::AdNetworkConfig& config) {
    eng::TweenSystem::Install(world.engine());
    eng::AdNetwork::Install(world.engine(), config);
    eng::GameObject* go = eng::GameObject::Create("Services");
    go->AddComponent<NetMsgManager>();
    go->AddComponent<AttributionManager>();
    ads = go->AddComponent<AdManager>();
  }
  void TearDown() override {
    eng::Settings::ResetForTesting();
    music::SetVolume(1);
  }
  LogLines log;  // before the world: the worker stops before the capture goes
  test::TestWorld world;
  AdManager* ads = nullptr;
};

TEST_F(AdManagerThreads, EventsAreHandledOnTheMainThreadAndPayTheLatestCaller) {
  Build(Quick());
  const std::thread::id main = std::this_thread::get_id();
  // Before the network reports that it is initialised: failed at once, nothing shown.
  world.Frames(2);
  int early_failed = 0;
  ads->ShowRewardVideo(
      AdManager::AdPurpose::For_WhatEver, [] { FAIL() << "paid before init"; }, [&] { ++early_failed; });
  EXPECT_EQ(early_failed, 1);
  EXPECT_FALSE(ads->mIsInit);

  ASSERT_TRUE(
      world.engine().RunUntil([&] { return ads->HaveRewardVideo(AdManager::AdPurpose::For_WhatEver); }, 120));
  EXPECT_TRUE(ads->mIsInit);
  EXPECT_EQ(log.FramesOf("OnRewardedAdLoadedEvent"),
            (std::vector<int64_t>{91}));  // started in frame 1: init at 31, loaded 2 s on

  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  auto note = [&](const char* what) {
    return [&, what] {
      calls.push_back(what);
      threads.push_back(std::this_thread::get_id());
    };
  };
  attribution::SetVideoWhere("WinX3");
  ads->ShowRewardVideo(AdManager::AdPurpose::For_Money, note("first paid"));
  EXPECT_EQ(music::Volume(), 0.0f);  // ducked as the show is asked for
  ads->ShowRewardVideo(AdManager::AdPurpose::For_WhatEver, note("second paid"), note("second failed"),
                       note("second closed"));
  world.Frames(1);
  ASSERT_NE(eng::AdVideoOverlay::VideoRoot(), nullptr);
  world.Seconds(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"second paid"}));
  EXPECT_EQ(music::Volume(), 0.0f);  // still on the end card
  world.Seconds(1.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"second paid", "second closed"}));
  EXPECT_EQ(music::Volume(), 1.0f);
  EXPECT_EQ(eng::Time::targetFrameRate(), 30);
  for (std::thread::id t : threads) EXPECT_EQ(t, main);
  // The next video started loading at the hidden event.
  EXPECT_TRUE(
      world.engine().RunUntil([&] { return ads->HaveRewardVideo(AdManager::AdPurpose::For_WhatEver); }, 61));
}

TEST_F(AdManagerThreads, FailedLoadsAreRetriedEveryThreeSeconds) {
  Build(Quick(0));
  world.Seconds(4);
  // The way to the next battle kills every tween while a retry waits: it must still come.
  eng::Tweens::KillAll();
  world.Seconds(12);
  // Asked at init (frame 31), failing two seconds later, asked again three seconds after each failure.
  EXPECT_EQ(log.FramesOf("OnRewardedAdFailedEvent:204"), (std::vector<int64_t>{91, 241, 391}));
  EXPECT_FALSE(ads->HaveRewardVideo(AdManager::AdPurpose::For_WhatEver));
}

TEST(AdManagerSettings, MalformedKeyOrUnitIsRefusedWithAClearMessage) {
  struct Case {
    const char* settings;
    const char* message;
    const char* secret;
  };
  const Case cases[] = {
      {R"({"ads": {"appKey": "short-but-secret-key"}})", "ads.appKey must be 86", "short-but-secret-key"},
      {R"({"ads": {"rewardedUnitId": "GS-REWARDED-MAIN"}})", "ads.rewardedUnitId must be 16", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    LogLines log;
    test::TestWorld w;
    const std::filesystem::path override_file = w.dataDir() / "settings.json";
    std::ofstream(override_file) << c.settings;
    ASSERT_TRUE(
        eng::Settings::LoadFiles(std::filesystem::path(GS_CONTENT_DIR) / "settings.json", override_file));
    eng::TweenSystem::Install(w.engine());
    eng::AdNetwork::Install(w.engine(), Quick());
    eng::GameObject* go = eng::GameObject::Create("Services");
    AdManager* m = go->AddComponent<AdManager>();
    w.Seconds(5);
    EXPECT_TRUE(log.Mentions(c.message));
    if (*c.secret) {
      EXPECT_FALSE(log.Mentions(c.secret));
    }
    EXPECT_FALSE(m->HaveRewardVideo(AdManager::AdPurpose::For_WhatEver));
    bool failed = false;
    m->ShowRewardVideo(
        AdManager::AdPurpose::For_WhatEver, [] {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
    eng::Settings::ResetForTesting();
  }
}

}  // namespace
}  // namespace gs
