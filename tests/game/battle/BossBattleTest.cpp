#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/prefabs/bosses/BossData.h"
#include "engine/core/Time.h"
#include "engine/core/io/StoragePaths.h"
#include "game/battle/BossBase.h"
#include "game/battle/BossMetalon.h"
#include "game/battle/RobotFireDemon.h"
#include "game/battle/RobotGolem.h"
#include "game/battle/RobotTeam.h"
#include "game/rewards/GamingPanel.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace gs;

namespace {

// Boss formations of the shipped level tables, chapter by chapter, in table order.
std::vector<std::string> BossFormations() {
  std::vector<std::string> names;
  for (int chapter = 1; chapter <= 5; ++chapter) {
    std::ifstream in(eng::StoragePaths::ContentDir() / "tables" /
                     ("level_0" + std::to_string(chapter) + ".csv"));
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> f;
      size_t start = 0;
      for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        f.push_back(line.substr(start, comma - start));
      f.push_back(line.substr(start));
      if (f.size() >= 5 && !f[4].empty()) names.push_back(f[2]);
    }
  }
  return names;
}

BossBase* OnlyBoss(RobotTeamManager& teams) {
  return teams.mBossList.size() == 1 ? teams.mBossList[0].Get() : nullptr;
}

std::vector<RobotBase*> Escorts(RobotTeamManager& teams) {
  std::vector<RobotBase*> units;
  for (const auto& t : teams.mEnemyTeamInBattleList)
    if (RobotTeam* team = t.Get())
      for (const auto& u : team->mRobotList)
        if (RobotBase* unit = u.Get(); unit && !dynamic_cast<BossBase*>(unit)) units.push_back(unit);
  return units;
}

}  // namespace

// A boss level's boss stands in its formation with the formation's figures, fills the boss bar,
// and its fall (after its escort) ends the battle as a win, paying one kill reward like any enemy.
TEST(BossBattle, BossFallEndsTheBattleAsAWinAndPaysItsReward) {
  test::BattleWorld w;
  ASSERT_TRUE(w.ready());
  w.Build("105:103,105:104,", "C1_Boss_Metalon");
  BossBase* boss = OnlyBoss(w.teams());
  ASSERT_NE(boss, nullptr);
  EXPECT_NE(dynamic_cast<BossMetalon*>(boss), nullptr);
  EXPECT_TRUE(boss->mIsBoss);
  const content::BossFigures* figures = content::FindBoss(811);
  ASSERT_NE(figures, nullptr);
  EXPECT_FLOAT_EQ(boss->mHP, figures->mHP);
  EXPECT_FLOAT_EQ(boss->mDamage, figures->mDamage);
  EXPECT_FLOAT_EQ(boss->mAttackCD, figures->mAttackCD);
  GamingPanel* hud = MainUI::mInstance->mGamingPanel.Get();
  ASSERT_NE(hud, nullptr);
  EXPECT_FLOAT_EQ(hud->mBossHpTotal, figures->mHP);

  w.Tap(40);
  w.world().Seconds(1.5);
  ASSERT_TRUE(w.battle().mIsBattleStart);
  EXPECT_FLOAT_EQ(boss->mForceFator, figures->mForce) << "an enemy boss keeps its template's force";
  EXPECT_TRUE(boss->mRobotTeam->mIsSeparated);

  const int reward = RobotBase::KillReward();
  const int before = BattleTable::mInstance->mScore;
  const std::vector<RobotBase*> escorts = Escorts(w.teams());
  ASSERT_FALSE(escorts.empty());
  for (RobotBase* u : escorts) u->IAmDead();
  w.world().Frames(2);
  EXPECT_FALSE(w.battle().mIsBattleFinish) << "the boss still stands";

  boss->TakeDamage(boss->mCurrentHp + 1);
  EXPECT_TRUE(boss->mIsDead);
  EXPECT_FLOAT_EQ(hud->mBossHpCurrent, 0);
  EXPECT_TRUE(boss->gameObject()->activeSelf()) << "it falls before it goes";
  ASSERT_TRUE(w.RunToFinish(3));
  EXPECT_EQ(BattleTable::mInstance->mScore - before, reward * static_cast<int>(escorts.size() + 1));
  bool player_alive = false;
  for (const auto& t : w.teams().mTeamInBattleList)
    if (const RobotTeam* team = t.Get(); team && !team->mIsAllDead) player_alive = true;
  EXPECT_TRUE(player_alive) << "a win, not a draw";
  w.world().Seconds(2);
  EXPECT_FALSE(boss->gameObject()->activeSelf());
}

// The developer control adds the three boss layouts in turn; their bosses register themselves.
TEST(BossBattle, AddBossCyclesMetalonFireDemonGolem) {
  test::BattleWorld w;
  ASSERT_TRUE(w.ready());
  w.Build("101:104,", "C1_Line_S1");
  ASSERT_TRUE(w.teams().mBossList.empty());
  for (int i = 0; i < 3; ++i) w.builder().AddBoss();
  w.world().Frames(2);
  ASSERT_EQ(w.teams().mBossList.size(), 3u);
  EXPECT_NE(dynamic_cast<BossMetalon*>(w.teams().mBossList[0].Get()), nullptr);
  EXPECT_NE(dynamic_cast<RobotFireDemon*>(w.teams().mBossList[1].Get()), nullptr);
  EXPECT_NE(dynamic_cast<RobotGolem*>(w.teams().mBossList[2].Get()), nullptr);
}

// Every boss formation of the five level tables builds with its boss and fights to an end. A
// lone starter team meets it, so each fight is short; time runs at double speed.
TEST(BossBattle, EveryBossLevelBuildsAndFightsToAnEnd) {
  test::BattleWorld w;
  ASSERT_TRUE(w.ready());
  const std::vector<std::string> formations = BossFormations();
  ASSERT_EQ(formations.size(), 40u);
  for (const std::string& name : formations) {
    SCOPED_TRACE(name);
    w.Build("101:104,", name);
    BossBase* boss = OnlyBoss(w.teams());
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->mIsBoss);
    w.Tap(50);
    eng::Time::SetTimeScale(2);  // after the build, which sets it back to 1
    ASSERT_TRUE(w.RunToFinish(20)) << "no end within 40 s of battle";
    w.battle().ReleaseBattle();
    w.world().Frames(1);
    EXPECT_TRUE(w.teams().mBossList.empty());
  }
  eng::Time::SetTimeScale(1);
}
