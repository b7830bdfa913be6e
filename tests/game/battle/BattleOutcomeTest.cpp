#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>

#include "content/prefabs/enemies/EnemyLayouts.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/io/Prefs.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeam.h"
#include "game/battle/RobotTeamManager.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/support/RecordingEvents.h"

using namespace gs;

namespace {
struct Outcome {
  bool enemy_dead = false;
  bool player_dead = false;
  int calls = 0;
};

void RegisterOneTeamLayout(const char* name, int team_id, int count = 1) {
  eng::Resources::Register(std::string("Enemy/") + name, [name, team_id, count] {
    content::Formation f;
    f.mName = name;
    for (int i = 0; i < count; ++i)
      f.mTeams.push_back({team_id, 2.6f * static_cast<float>(i) - 1.3f * (count - 1), 10, {}});
    return content::BuildEnemyLayout(f, content::Formations());
  });
}

struct BattleOutcome : ::testing::Test {
  test::BattleWorld w;
  test::RecordingBattleEvents events;
  Outcome outcome;
  void SetUp() override {
    ASSERT_TRUE(w.ready());
    events.mOnBattleFinish = [this](bool e, bool p) {
      outcome.enemy_dead = e;
      outcome.player_dead = p;
      ++outcome.calls;
    };
  }
};
}  // namespace

TEST_F(BattleOutcome, StrongTeamWinsAgainstAWeakOne) {
  RegisterOneTeamLayout("Test_One101", 101);
  w.Build("104:104,", "Test_One101");
  w.Tap(0);
  ASSERT_TRUE(w.RunToFinish(90));
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.enemy_dead);
  EXPECT_FALSE(outcome.player_dead);
  // Five enemy soldiers at 10 coins each (chapter 1), each kill told to the display with its coins.
  EXPECT_EQ(BattleTable::mInstance->mScore, 50);
  EXPECT_EQ(events.Calls("KillReward"), std::vector<std::string>(5, "KillReward 10"));
  EXPECT_EQ(events.Calls("Effect coins").size(), 5u);
  EXPECT_EQ(events.Calls("BattleFinish"), std::vector<std::string>{"BattleFinish true false"});
  w.world().Frames(30);
  EXPECT_EQ(outcome.calls, 1);  // reported once
}

// A blow or a blast can throw a unit off the edge of the field; it falls out of the fight (and an
// enemy's fall pays like a kill) instead of holding the battle open for ever.
TEST_F(BattleOutcome, UnitsKnockedOffTheFieldAreOutOfTheFight) {
  RegisterOneTeamLayout("Test_Off101", 101, 2);
  w.Build("101:101,", "Test_Off101");
  w.Tap(0);
  w.world().Frames(2);
  for (const auto& ref : w.teams().mEnemyTeamInBattleList)
    if (RobotTeam* team = ref.Get())
      team->transform()->SetPosition(team->transform()->position() + eng::Vec3(60, -40, 0));
  ASSERT_TRUE(w.RunToFinish(2));
  EXPECT_TRUE(outcome.enemy_dead);
  EXPECT_FALSE(outcome.player_dead);
  EXPECT_EQ(BattleTable::mInstance->mScore, 100);  // ten enemy soldiers at 10 coins
}

TEST_F(BattleOutcome, WeakTeamLosesAgainstAStrongArmy) {
  RegisterOneTeamLayout("Test_Three104", 104, 3);
  w.Build("101:104,", "Test_Three104");
  w.Tap(60);  // ooops
  EXPECT_EQ(BattleTable::mInstance->mArrowResult, ArrowResult::ooops);
  ASSERT_TRUE(w.RunToFinish(90));
  EXPECT_FALSE(outcome.enemy_dead);
  EXPECT_TRUE(outcome.player_dead);
}

TEST_F(BattleOutcome, NoEnemyTeamIsAWinOnTheFirstFightFrame) {
  w.builder().mIsDebug = true;
  w.Build("101:104,");
  w.Tap(0);
  w.world().Seconds(0.8);
  EXPECT_EQ(outcome.calls, 0);
  ASSERT_TRUE(w.RunToFinish(0.2));
  EXPECT_TRUE(outcome.enemy_dead);
  EXPECT_FALSE(outcome.player_dead);
}

TEST_F(BattleOutcome, BothSidesFallingInOneFrameReportBoth) {
  w.Build("101:104,", "C1_Line_S1");
  w.Tap(0);
  w.world().Seconds(1.0);
  ASSERT_TRUE(w.battle().mIsBattleStart);
  for (const TeamList* side : {&w.teams().mTeamInBattleList, &w.teams().mEnemyTeamInBattleList})
    for (const auto& team : *side)
      for (const auto& u : team->mRobotList) u->IAmDead();
  w.world().Frames(2);  // the teams notice in their step, the controller in its next one
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.enemy_dead);
  EXPECT_TRUE(outcome.player_dead);
}

TEST_F(BattleOutcome, EndEventOncePerEarlyLevel) {
  BattleTable::mInstance->mLevel = 3;
  w.battle().BattleFinish(true, false);
  w.battle().BattleFinish(true, false);
  BattleTable::mInstance->mLevel = 8;
  w.battle().BattleFinish(true, false);
  EXPECT_EQ(events.Calls("TrackRichEvent"), std::vector<std::string>{"TrackRichEvent End_3|level:3"});
  EXPECT_EQ(eng::Prefs::GetInt("End_3"), 1);
  EXPECT_FALSE(eng::Prefs::HasKey("End_8"));
}

TEST(BattleTurning, RateGrowsWithTheTensOfSeconds) {
  const std::pair<float, float> cases[] = {{0, 10},  {9.9f, 10}, {10, 12}, {20, 18},
                                           {30, 28}, {40, 42},   {50, 60}};
  for (auto [t, k] : cases) EXPECT_FLOAT_EQ(BattleManager::TurnFactorAt(10, t), k) << t;
}

// Same seed, save and tap frame: the same battle, to the last bit of every unit's position.
namespace {
struct EndState {
  bool win = false;
  int score = 0;
  int64_t frames = 0;
  uint64_t hash = 0;
};

uint64_t Mix(uint64_t h, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

EndState PlayLevel(uint64_t seed) {
  test::BattleWorld w(seed);
  EndState s;
  if (!w.ready()) return s;
  bool finished = false;
  test::RecordingBattleEvents events;
  events.mOnBattleFinish = [&](bool e, bool) {
    finished = true;
    s.win = e;
  };
  // Level 7 of chapter 1 (a four-team pincer) against a small mixed army; the arrow swings.
  account::SetInt("Account.Level", 7);
  account::SetInt("Account.Chapter01Level", 7);
  w.Build("102:104,201:103,301:105,101:204,");
  w.world().Frames(17);
  w.battle().StartBattle();
  const int64_t start = eng::Time::frameCount();
  w.world().engine().RunUntil([&] { return finished; }, 30 * 120);
  s.frames = eng::Time::frameCount() - start;
  s.score = BattleTable::mInstance->mScore;
  uint64_t h = 1469598103934665603ull;
  for (const TeamList* side : {&w.teams().mTeamInBattleList, &w.teams().mEnemyTeamInBattleList})
    for (const auto& team : *side) {
      if (!team) continue;
      for (const auto& u : team->mRobotList) {
        if (!u) continue;
        const eng::Vec3 p = u->transform()->position();
        h = Mix(h, &p, sizeof p);
        h = Mix(h, &u->mCurrentHp, sizeof u->mCurrentHp);
      }
    }
  s.hash = h;
  return s;
}
}  // namespace

TEST(BattleDeterminism, SameSeedSaveAndTapGiveTheSameBattle) {
  const EndState a = PlayLevel(7);
  const EndState b = PlayLevel(7);
  EXPECT_GT(a.frames, 30);
  EXPECT_LT(a.frames, 30 * 120);
  EXPECT_EQ(a.win, b.win);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.hash, b.hash);
}

// The stored end state of that battle. A change that moves the simulation (physics, unit figures,
// the level's layout, the random draws) changes this on purpose: update it in the same commit and
// say why there. Battles are hashed per CPU: the arm64 physics library fuses multiply-adds.
TEST(BattleDeterminism, LevelSevenEndsInItsStoredState) {
#if defined(__x86_64__)
  constexpr uint64_t kStored = 0x27f7fa57ce936fa0ull;
#else
  GTEST_SKIP() << "no stored battle hash for this CPU";
  constexpr uint64_t kStored = 0;
#endif
  const EndState a = PlayLevel(7);
  EXPECT_EQ(a.hash, kStored) << std::hex << "hash 0x" << a.hash << ", " << std::dec << a.frames
                             << " frames, score " << a.score;
}
