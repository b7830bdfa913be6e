// The sounds and impacts of the real game, as a player meets them: the claimed card, the buttons,
// a won and a lost battle, the board's moves; on the recording device and the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "game/audio/AudioManager.h"
#include "game/battle/BattleManager.h"
#include "game/flow/GameEvents.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/screens/MainPanel.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

using Kind = eng::audio::AudioCall::Kind;
using State = BattleResultPanel::State;

struct Impact {
  int strength;
  float at;
};

struct GameSounds : ::testing::Test {
  LoopWorld w{1, {}, std::make_unique<eng::audio::NullAudioDevice>()};
  std::vector<Impact> impacts;
  eng::audio::NullAudioDevice& recorder() { return *eng::AudioSystem::Instance()->nullDevice(); }
  MainUI& ui() { return w.ui(); }
  MainPanel& main() { return *ui().mMainPanel; }

  void SetUp() override {
    ASSERT_TRUE(w.ready());
    eng::Haptics::SetEnabled(true);
    eng::Haptics::SetImpactListener([this](int s) { impacts.push_back({s, eng::Time::time()}); });
  }
  void TearDown() override { eng::Haptics::SetImpactListener({}); }
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const auto& c : recorder().CallsOf(Kind::Play)) out.push_back(c.clip);
    return out;
  }
  bool Heard(const std::string& clip) {
    const auto all = Played();
    return std::find(all.begin(), all.end(), clip) != all.end();
  }
  // Seconds between impacts of one strength never fall under its cooldown.
  float ShortestGap(int strength) const {
    float shortest = 1e9f;
    const Impact* last = nullptr;
    for (const Impact& i : impacts) {
      if (i.strength != strength) continue;
      if (last) shortest = std::min(shortest, i.at - last->at);
      last = &i;
    }
    return shortest;
  }
};

TEST_F(GameSounds, AWonBattleIsHeardAndFeltWithItsCooldowns) {
  w.world().Seconds(1);  // the first start's card turns to the front before the player claims it
  ASSERT_TRUE(w.ClaimCard());
  EXPECT_TRUE(Heard("card"));
  EXPECT_TRUE(Heard("button"));  // the claim button
  w.PutTutorialAway();
  ASSERT_TRUE(w.Tap(main().mStartButton.Get()));
  ASSERT_TRUE(w.RunUntil([this] { return ui().mBattleWinPanel->state() == State::RollDone; }, 120));
  for (const char* clip : {"hit", "coin", "win", "roll"})
    EXPECT_TRUE(Heard(clip)) << clip << ::testing::PrintToString(Played()) << recorder().totalCalls();
  EXPECT_FALSE(Heard("lose"));
  // The music went on through it all.
  EXPECT_EQ(recorder().musicClip(), "bgm");
  EXPECT_TRUE(recorder().musicAudible());
  // Enemy hits are felt, at most one light impact per 0.2 s.
  ASSERT_FALSE(impacts.empty());
  EXPECT_GE(ShortestGap(1), 0.2f - 1e-3f);
  EXPECT_GE(ShortestGap(2), 0.5f - 1e-3f);
  // Every effect was panned inside the manager's width.
  for (const auto& c : recorder().CallsOf(Kind::Play)) EXPECT_LE(std::abs(c.pan), 0.6f + 1e-5f) << c.clip;
}

TEST_F(GameSounds, ALostBattlePlaysTheLoseSound) {
  ASSERT_TRUE(w.ClaimCard());
  w.PutTutorialAway();
  account::Set("Account.RobotTeamGrid", "");
  account::Save();
  ui().NextBattle(-1);
  ASSERT_TRUE(w.RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5));
  recorder().ClearCalls();
  ASSERT_TRUE(w.Tap(main().mStartButton.Get()));
  ASSERT_TRUE(w.RunUntil([this] { return ui().mBattleLosePanel->state() == State::RollDone; }, 20));
  EXPECT_TRUE(Heard("lose"));
  EXPECT_FALSE(Heard("win"));
}

TEST_F(GameSounds, EachEventOfTheBoardHasItsClip) {
  struct Case {
    const char* what;
    std::function<void()> event;
    const char* clip;
  };
  GameBattleEvents battle;
  GameGridEvents grid;
  const Case cases[] = {
      {"reward lands",
       [&] {
         battle.TeamShowUpSound(true, {0, 0, 0});
       },
       "land"},
      {"merge lands",
       [&] {
         battle.TeamShowUpSound(false, {0, 0, 0});
       },
       "merge"},
      {"put down",
       [&] {
         grid.PlaySound("drop", {0, 0, 0});
       },
       "drop"},
      {"refused",
       [&] {
         grid.PlaySound("refuse", {0, 0, 0});
       },
       "refuse"},
      {"bomb",
       [&] {
         battle.Effect(BattleEffect::bombExplosion, {0, 0, 0}, 1);
       },
       "explosion"},
      {"magic",
       [&] {
         battle.Effect(BattleEffect::magicExplosion, {0, 0, 0}, 1);
       },
       "magic"},
      {"arrow",
       [&] {
         battle.FireAnArrow({0, 0, 0}, {0, 0, 5}, true);
       },
       "arrow"},
  };
  for (const Case& c : cases) {
    w.world().Seconds(0.5);  // past every sound's spacing
    recorder().ClearCalls();
    c.event();
    EXPECT_EQ(Played(), std::vector<std::string>{c.clip}) << c.what;
  }
  // Off: nothing at all, and no source is taken.
  const size_t pool = AudioManager::mInstance->mAudioList.size();
  AudioManager::mInstance->SetAudioOn(false);
  recorder().ClearCalls();
  for (const Case& c : cases) c.event();
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(AudioManager::mInstance->mAudioList.size(), pool);
}

}  // namespace
}  // namespace gs::test
