// The ad network on a headless engine: its events are called on its worker thread, arrive in the
// frames its timings give, repeat with the seed, and a shown video is an overlay whose close
// button ends it without a reward.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdVideoOverlay.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using eng::AdNetwork;
using eng::AdNetworkConfig;

// The tests below accept 86 characters as a key and refuse 85 and 87. Only the shape matters here.
const std::string kKey(86, 'k');
const std::string kUnit = "0123456789abcdef";

// Every event as "<frame> <name>[:<detail>]", written on the main thread by the action its handler
// posted; whether every handler ran off the main thread.
struct Recorder {
  // Filled by the actions Note returns, which run when the dispatcher drains its queue, so this
  // list has no lock. The mutex covers the thread check, which runs in the handlers.
  std::vector<std::string> lines;
  std::mutex mutex;
  bool allOnWorker = true;
  // Taken at construction, so the Recorder has to be built on the thread that counts as the main
  // one.
  std::thread::id main = std::this_thread::get_id();

  // Works in two halves. The body runs at once on the thread that called the handler and checks
  // that thread. The returned action runs later and reads the frame count only then, so a line
  // carries the frame in which the action ran. The action holds this, so the Recorder must stay in
  // place until the queue has run.
  std::function<void()> Note(const std::string& what) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (std::this_thread::get_id() == main) allOnWorker = false;
    }
    return [this, what] { lines.push_back(std::to_string(eng::Time::frameCount()) + " " + what); };
  }
  // Each handler calls Note on its own thread and posts the result. The unit id is dropped, while
  // codes and rewards become part of the text: label "coins" with amount 1 gives "reward:coinsx1".
  eng::AdNetworkEvents Events() {
    eng::AdNetworkEvents e;
    e.onInitialized = [this] { eng::MainThreadDispatcher::Post(Note("init")); };
    e.onRewardedLoaded = [this](const std::string&) { eng::MainThreadDispatcher::Post(Note("loaded")); };
    e.onRewardedLoadFailed = [this](const std::string&, int code) {
      eng::MainThreadDispatcher::Post(Note("loadFailed:" + std::to_string(code)));
    };
    e.onRewardedDisplayFailed = [this](const std::string&, int code) {
      eng::MainThreadDispatcher::Post(Note("displayFailed:" + std::to_string(code)));
    };
    e.onRewardedDisplayed = [this](const std::string&) {
      eng::MainThreadDispatcher::Post(Note("displayed"));
    };
    e.onRewardedClicked = [this](const std::string&) { eng::MainThreadDispatcher::Post(Note("clicked")); };
    e.onRewardedHidden = [this](const std::string&) { eng::MainThreadDispatcher::Post(Note("hidden")); };
    e.onRewardReceived = [this](const std::string&, const std::string& label, int amount) {
      eng::MainThreadDispatcher::Post(Note("reward:" + label + "x" + std::to_string(amount)));
    };
    return e;
  }
};

// Timings are whole seconds, so at 30 frames a second they come to 30 frames for the start, 60 for
// a load, 90 for the video and 30 for the end card. A fill rate of 1 and a fail rate of 0 take
// chance out of the outcome.
AdNetworkConfig Quick() {
  AdNetworkConfig c;
  c.initSeconds = 1;
  c.loadSeconds = 2;
  c.fillRate = 1;
  c.failRate = 0;
  c.videoSeconds = 3;
  c.endCardSeconds = 1;
  return c;
}

// The constructor body needs the engine in ui, and it sets the events before anyone can call
// Initialize, so the first event is recorded too. The network is held by a plain pointer that this
// struct never deletes.
struct AdWorld {
  explicit AdWorld(const AdNetworkConfig& config) {
    net = AdNetwork::Install(ui.world.engine(), config);
    net->SetEvents(rec.Events());
  }
  // Key, initialise, load: ready at frame 90 with the quick timings.
  void Ready() {
    // A failed ASSERT here leaves only Ready, not the test that called it.
    ASSERT_TRUE(net->SetSdkKey(kKey));
    net->Initialize();
    ui.world.engine().RunUntil([this] { return net->IsInitialized(); }, 100);
    net->LoadRewarded(kUnit);
    ui.world.engine().RunUntil([this] { return net->IsRewardedReady(kUnit); }, 200);
  }
  gs::test::UiWorld ui;
  Recorder rec;
  AdNetwork* net = nullptr;
};

// Each run builds a new world, so frame numbers start afresh and two runs can be compared line by
// line. Ready does not check whether its waits succeeded, so a first load without fill does not
// end the run.
TEST(AdNetworkThreads, EventsComeFromTheWorkerAtTheirFramesAndRepeatWithTheSeed) {
  auto run = [](uint64_t seed) {
    AdNetworkConfig c = Quick();
    c.fillRate = 0.5;
    c.failRate = 0.5;
    c.seed = seed;
    AdWorld w(c);
    w.Ready();
    for (int i = 0; i < 8; ++i) {  // loads with and without fill, shows that fail or play
      w.net->LoadRewarded(kUnit);
      // One frame more than the 60 a load takes, so its outcome is known before the show.
      w.ui.world.Frames(61);
      w.net->ShowRewarded(kUnit);
      // Three seconds of video and one of end card, plus a frame, so a video that plays is over
      // before the next load.
      w.ui.world.Frames(30 * 4 + 1);
    }
    EXPECT_TRUE(w.rec.allOnWorker);
    return w.rec.lines;
  };
  const std::vector<std::string> first = run(7);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], "30 init");  // one second of 1/30 s frames
  EXPECT_EQ(first, run(7));
  // Holds only while these two seeds draw at least one different outcome over the nine loads and
  // eight shows.
  EXPECT_NE(first, run(8));
}

TEST(AdNetworkThreads, AWatchedVideoPaysThenHidesAndAClosedOneOnlyHides) {
  AdWorld w(Quick());
  w.Ready();
  ASSERT_EQ(w.rec.lines.back(), "90 loaded");  // two seconds after the load asked at 30
  EXPECT_FALSE(w.net->IsShowingVideo());

  w.net->ShowRewarded(kUnit);
  w.ui.world.Frames(1);
  ASSERT_NE(eng::AdVideoOverlay::VideoRoot(), nullptr);
  EXPECT_EQ(eng::AdVideoOverlay::CountdownText(), "Reward in 3");
  EXPECT_FALSE(w.net->IsRewardedReady(kUnit));  // the video is on screen
  // Runs from frame 91 to 211. The show was asked at 90, so the reward falls at 90 + 90 = 180 and
  // the hiding 30 frames of end card later, at 210.
  w.ui.world.Frames(30 * 3 + 30);
  EXPECT_EQ(eng::AdVideoOverlay::VideoRoot(), nullptr);
  const std::vector<std::string> watched(w.rec.lines.end() - 3, w.rec.lines.end());
  EXPECT_EQ(watched, (std::vector<std::string>{"91 displayed", "180 reward:coinsx1", "210 hidden"}));

  // The next one, closed with the skip button after a second.
  w.net->LoadRewarded(kUnit);
  w.ui.world.engine().RunUntil([&] { return w.net->IsRewardedReady(kUnit); }, 100);
  w.net->ShowRewarded(kUnit);
  // A third of the video, so the reward is not yet due when the button is tapped.
  w.ui.world.Frames(30);
  eng::GameObject* skip = eng::AdVideoOverlay::CloseButton();
  ASSERT_NE(skip, nullptr);
  const eng::Vec4 r = eng::RectTransform::Of(skip)->GetScreenRect();
  // The rect holds a corner in x and y and the size in z and w, so this is the middle of the
  // button.
  w.ui.Tap({r.x + r.z / 2, r.y + r.w / 2});
  EXPECT_EQ(eng::AdVideoOverlay::VideoRoot(), nullptr);
  EXPECT_FALSE(w.net->IsShowingVideo());
  // Longer than the 60 frames of video and 30 of end card that were left, so a reward paid in
  // spite of the close would show up in the lines.
  w.ui.world.Frames(120);
  EXPECT_EQ(w.rec.lines.back().substr(w.rec.lines.back().find(' ')), " hidden");
  EXPECT_EQ(w.rec.lines[w.rec.lines.size() - 2].substr(w.rec.lines[w.rec.lines.size() - 2].find(' ')),
            " displayed");
  EXPECT_TRUE(w.rec.allOnWorker);
}

TEST(AdNetworkThreads, TheTestViewShowsTheStateAndClosesWithItsButton) {
  AdWorld w(Quick());
  w.Ready();
  w.net->ShowTestSuite();
  w.ui.world.Frames(1);
  eng::GameObject* view = eng::AdVideoOverlay::TestSuiteRoot();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(w.net->IsTestSuiteShown());
  std::string text;
  std::vector<eng::Text*> texts;
  view->GetComponentsInChildren<eng::Text>(texts);
  // The line breaks keep a search from matching across two neighbouring texts.
  for (eng::Text* t : texts) text += t->text() + "\n";
  EXPECT_NE(text.find("Initialised: yes"), std::string::npos) << text;
  EXPECT_NE(text.find("Rewarded unit " + kUnit + ": ready"), std::string::npos) << text;
  EXPECT_EQ(text.find(kKey), std::string::npos);  // the key itself is never shown
  const eng::Vec4 r = eng::RectTransform::Of(eng::AdVideoOverlay::TestSuiteCloseButton())->GetScreenRect();
  w.ui.Tap({r.x + r.z / 2, r.y + r.w / 2});
  EXPECT_EQ(eng::AdVideoOverlay::TestSuiteRoot(), nullptr);
  EXPECT_FALSE(w.net->IsTestSuiteShown());
}

// One way for a show to fail. The rates go into the config, the flags pick a good or malformed key
// and unit, and showEarly replaces the load with a show.
struct Refusal {
  const char* name;
  double fill, fail;
  bool goodKey, goodUnit, showEarly;
  const char* last;  // the last event's name
};

class AdNetworkRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(AdNetworkRefusals, EndInTheirEvent) {
  const Refusal& p = GetParam();
  AdNetworkConfig c = Quick();
  c.fillRate = p.fill;
  c.failRate = p.fail;
  AdWorld w(c);
  // The bad key is still 86 characters long, so it is the "!" that gets it refused.
  EXPECT_EQ(w.net->SetSdkKey(p.goodKey ? kKey : kKey.substr(1) + "!"), p.goodKey);
  w.net->Initialize();
  // Ten frames more than the start takes. The 70 frames further down leave the same margin over a
  // load.
  w.ui.world.Frames(40);
  const std::string unit = p.goodUnit ? kUnit : "0123456789ABCDEF";
  if (p.showEarly)
    w.net->ShowRewarded(unit);
  else
    w.net->LoadRewarded(unit);
  w.ui.world.Frames(70);
  if (!p.showEarly) w.net->ShowRewarded(unit);
  w.ui.world.Frames(2);
  const std::string last =
      w.rec.lines.empty() ? "" : w.rec.lines.back().substr(w.rec.lines.back().find(' ') + 1);
  EXPECT_EQ(last, p.last);
  EXPECT_EQ(eng::AdVideoOverlay::VideoRoot(), nullptr);
  // This also covers the failed display: that ad had loaded, and the failed show uses it up.
  EXPECT_FALSE(w.net->IsRewardedReady(unit));
}

// Code -20 stands where the unit has no loaded ad, -21 where a loaded one fails to display, and -1
// where the network never initialised. The names become test names, so they may hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkRefusals,
    ::testing::Values(Refusal{"NoFill", 0, 0, true, true, false, "displayFailed:-20"},
                      Refusal{"DisplayFails", 1, 1, true, true, false, "displayFailed:-21"},
                      Refusal{"ShownBeforeLoaded", 1, 0, true, true, true, "displayFailed:-20"},
                      Refusal{"MalformedKeyNeverInitialises", 1, 0, false, true, false, "displayFailed:-1"},
                      Refusal{"MalformedUnit", 1, 0, true, false, false, "displayFailed:-20"}),
    [](const auto& info) { return std::string(info.param.name); });

// The good key has 40 + 40 + 6 = 86 characters from letters, digits, "-" and "_"; "=" is refused
// even at the right length. A unit id is 16 lower-case hex digits.
TEST(AdNetworkFormats, KeyAndUnitId) {
  EXPECT_TRUE(AdNetwork::IsValidSdkKey(std::string(40, 'A') + std::string(40, 'z') + "09-_-_"));
  EXPECT_FALSE(AdNetwork::IsValidSdkKey(std::string(85, 'a')));
  EXPECT_FALSE(AdNetwork::IsValidSdkKey(std::string(87, 'a')));
  EXPECT_FALSE(AdNetwork::IsValidSdkKey(std::string(85, 'a') + "="));
  EXPECT_TRUE(AdNetwork::IsValidUnitId("00ff00ff00ff00ff"));
  EXPECT_FALSE(AdNetwork::IsValidUnitId("00FF00FF00FF00FF"));
  EXPECT_FALSE(AdNetwork::IsValidUnitId("00ff00ff00ff00f"));
  EXPECT_FALSE(AdNetwork::IsValidUnitId("00ff00ff00ff00fg"));
}

}  // namespace
