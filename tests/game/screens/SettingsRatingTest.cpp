// The settings and rating panels on the real main screen, through the pointer.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/settings/Settings.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibrateManager.h"
#include "game/core/AccountAccess.h"
#include "game/core/BattleTable.h"
#include "game/flow/MainUI.h"
#include "game/screens/MainPanel.h"
#include "game/screens/RateGamePanel.h"
#include "game/screens/SettingPanel.h"
#include "game/services/AttributionManager.h"
#include "tests/support/GameScenario.h"

namespace gs::test {
namespace {

// Each test gets its own running game and reaches the panels through game.ui(). OpenSettings goes
// through the real button on the main panel, while the rating tests call or activate their panel
// directly.
struct Panels : ::testing::Test {
  GameScenario game;
  void SetUp() override {
    // The last opened link is static state that outlives a test, so it is cleared before each one.
    eng::UrlOpener::ResetForTesting();
    // Both values must be saved before Start, so that the game comes up with them already in its
    // account data.
    game.Save("Account.CourceShow", "1").Save("Account.SubLevel6LastTime", "20990101000000");
    ASSERT_TRUE(game.Start());
  }
  SettingPanel& setting() { return *game.ui().mSettingPanel; }
  RateGamePanel& rate() { return *game.ui().mRateGamePanel; }
  bool OpenSettings() {
    eng::Button* open = game.ui()
                            .mMainPanel->gameObject()
                            ->transform()
                            ->Find("SettingButton")
                            ->gameObject()
                            ->GetComponent<eng::Button>();
    return game.Tap(open) && setting().isShowing();
  }
  bool TestViewShown() {
    // With no ad network installed this answers false instead of dereferencing null.
    return eng::AdNetwork::Instance() && eng::AdNetwork::Instance()->IsTestSuiteShown();
  }
};

// One button drives two saved keys and two live flags. The saved text is "True" or "False" with a
// capital, and it is checked directly after the tap, with no extra wait.
TEST_F(Panels, SoundOffWritesFalseToBothKeysAndPausesTheMusicAtOnceAndOnAgainWritesTrue) {
  ASSERT_TRUE(OpenSettings());
  AudioManager& audio = *AudioManager::mInstance;
  EXPECT_EQ(setting().audioFace(), "on");
  ASSERT_TRUE(game.Tap(setting().mAudioButton.Get()));
  EXPECT_EQ(GameScenario::Saved("Account.AudioOn"), "False");
  EXPECT_EQ(GameScenario::Saved("Account.BGMOn"), "False");
  EXPECT_FALSE(audio.mIsAudioOn);
  EXPECT_FALSE(audio.mIsBGMOn);
  if (eng::AudioSource* bgm = audio.mBGMAudio.Get()) {
    // Either a stopped or a paused source passes; only one that is playing and not paused fails. A
    // missing music source skips the check.
    EXPECT_FALSE(bgm->isPlaying() && !bgm->isPaused());
  }
  EXPECT_EQ(setting().audioFace(), "off");
  EXPECT_EQ(setting().mAudioText->text(), "Sound: OFF");
  ASSERT_TRUE(game.Tap(setting().mAudioButton.Get()));
  EXPECT_EQ(GameScenario::Saved("Account.AudioOn"), "True");
  EXPECT_EQ(GameScenario::Saved("Account.BGMOn"), "True");
  EXPECT_TRUE(audio.mIsAudioOn);
  EXPECT_EQ(setting().audioFace(), "on");
}

TEST_F(Panels, VibrationSwitchIsSavedAndTheVersionCaptionNamesVersionAndBuild) {
  ASSERT_TRUE(OpenSettings());
  const AttributionManager& a = *AttributionManager::mInstance;
  EXPECT_EQ(setting().mVersion->text(), a.version + "." + a.svncode);
  ASSERT_TRUE(game.Tap(setting().mVibrateButton.Get()));
  EXPECT_EQ(GameScenario::Saved("Account.VibrateOn"), "False");
  EXPECT_FALSE(VibrateManager::mInstance->mIsVibrateOn);
  EXPECT_EQ(setting().vibrateFace(), "off");
  ASSERT_TRUE(game.Tap(setting().mBackButton.Get()));
  EXPECT_TRUE(game.RunUntil([&] { return !setting().isShowing(); }, 1));
}

// The hidden button opens the view on the eleventh tap of an unbroken run. Ten taps, a 0.4 second
// pause and ten more make twenty in all, yet the view stays shut because the pause ended the first
// run. One further tap completes the second run.
TEST_F(Panels, ElevenQuickTapsOpenTheTestViewAndAPauseRestartsTheCount) {
  ASSERT_TRUE(OpenSettings());
  eng::Button* hidden = setting().mADTestButton.Get();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(game.Tap(hidden));
  EXPECT_FALSE(TestViewShown());
  game.world().Seconds(0.4);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(game.Tap(hidden));  // the first of these counts 0 again
  game.world().Frames(1);
  EXPECT_FALSE(TestViewShown());
  ASSERT_TRUE(game.Tap(hidden));
  game.world().Frames(1);
  EXPECT_TRUE(TestViewShown());
}

// The order of the cases matters. Levels 7 and 9 come first and must not use up the single
// request, level 8 then shows it, and the second level 8 is refused although the level matches.
TEST_F(Panels, TheRatingAsksOnceAtLevelEightOnly) {
  struct Case {
    int level;
    bool shown;
  };
  for (const Case c : {Case{7, false}, Case{9, false}, Case{8, true}, Case{8, false}}) {
    BattleTable::mInstance->mLevel = c.level;
    rate().ShowRateGame();
    EXPECT_EQ(rate().isShowing(), c.shown) << c.level;
    if (c.shown) {
      // The mark is already saved while the panel is still open, so closing it without a rating
      // also counts as having been asked.
      EXPECT_EQ(GameScenario::Saved("Account.RateGame"), "1");
      ASSERT_TRUE(game.Tap(rate().mBackButton.Get()));  // closed without a rating
      ASSERT_TRUE(game.RunUntil([&] { return !rate().isShowing(); }, 1));
    }
  }
  EXPECT_TRUE(eng::UrlOpener::LastOpened().empty());
}

TEST_F(Panels, ThreeStarsCloseTheRatingAndFourOrFiveOpenTheStorePage) {
  for (const int stars : {3, 4, 5}) {
    eng::UrlOpener::ResetForTesting();
    // The panel is activated directly because ShowRateGame asks only once and only at level 8,
    // which would block this loop.
    rate().gameObject()->SetActive(true);
    // Buttons are indexed from 0, so three stars means index 2. Faces 0 to 2 then read "normal",
    // and faces 3 and 4 read "empty".
    ASSERT_TRUE(game.Tap(rate().mStarButtons.at(stars - 1).Get()));
    EXPECT_EQ(rate().mStar, stars);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(rate().starFace(i), i < stars ? "normal" : "empty") << stars << " " << i;
    EXPECT_EQ(eng::UrlOpener::LastOpened(), stars > 3 ? eng::Settings::GetString("storeLink") : "") << stars;
    EXPECT_TRUE(game.RunUntil([&] { return !rate().isShowing(); }, 1)) << stars;
  }
}

TEST(UrlOpener, OnlyPlainWebAndStoreLinksAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  };
  for (const Case c : {Case{"market://details?id=com.gearstrike.game", true},
                       Case{"https://example.org/app?id=1", true}, Case{"HTTP://example.org", true},
                       Case{"http://", false}, Case{"", false}, Case{"file:///etc/passwd", false},
                       Case{"javascript:alert(1)", false}, Case{"https://a.org/$(reboot)", true},
                       Case{"https://a.org/ x", false}, Case{"https://a.org/\n--help", false},
                       Case{"https://a.org/'; rm -rf ~", false}, Case{"-https://a.org", false}}) {
    // Without this reset, a refused link would still show the address opened by an earlier case.
    eng::UrlOpener::ResetForTesting();
    EXPECT_EQ(eng::UrlOpener::IsOpenable(c.url), c.ok) << c.url;
    EXPECT_EQ(eng::UrlOpener::Open(c.url), c.ok) << c.url;
    EXPECT_EQ(eng::UrlOpener::LastOpened(), c.ok ? c.url : "") << c.url;
  }
  // The scheme and characters are acceptable here; it is the length, 8 + 3000 = 3008 characters,
  // that gets the link refused.
  EXPECT_FALSE(eng::UrlOpener::IsOpenable(std::string(3000, 'a').insert(0, "https://")));
}

}  // namespace
}  // namespace gs::test
