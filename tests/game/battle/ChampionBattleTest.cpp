#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BossBase.h"
#include "game/battle/RobotTeam.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace gs;

namespace {

std::vector<RobotBase*> UnitsOf(const TeamList& list) {
  std::vector<RobotBase*> units;
  for (const auto& t : list)
    if (RobotTeam* team = t.Get())
      for (const auto& u : team->mRobotList)
        if (RobotBase* unit = u.Get()) units.push_back(unit);
  return units;
}

BossBase* ChampionOf(const std::vector<RobotBase*>& units) {
  for (RobotBase* unit : units)
    if (auto* champion = dynamic_cast<BossBase*>(unit)) return champion;
  return nullptr;
}

}  // namespace

// A six-star team rides with its champion into a real battle: the champion is on the player's
// side and not counted as a boss, its team leaves the block at once, and the fight ends with
// every enemy fallen. One team of each champion class against the first level's line.
TEST(ChampionBattle, SixStarTeamFightsWithItsChampion) {
  test::BattleWorld w;
  ASSERT_TRUE(w.ready());
  for (int team_id : {106, 206, 306, 506, 606, 706}) {
    SCOPED_TRACE(team_id);
    w.Build(std::to_string(team_id) + ":103,", "C1_Line_S1");
    std::vector<RobotBase*> mine = UnitsOf(w.teams().mTeamInBattleList);
    std::vector<RobotBase*> enemies = UnitsOf(w.teams().mEnemyTeamInBattleList);
    BossBase* champion = ChampionOf(mine);
    ASSERT_NE(champion, nullptr);
    ASSERT_FALSE(enemies.empty());
    EXPECT_TRUE(w.teams().mBossList.empty());
    EXPECT_FALSE(champion->mIsBoss);

    w.Tap(50);
    w.world().Frames(30);  // the fight starts 0.8 s after the tap
    EXPECT_TRUE(champion->mIsMoveBySelf) << "a champion's team never marches as a block";
    ASSERT_TRUE(w.RunToFinish(90)) << "no end within 90 s of battle";
    EXPECT_TRUE(w.battle().mIsBattleFinish);
    int fallen = 0;
    for (RobotBase* enemy : enemies) fallen += enemy->mIsDead ? 1 : 0;
    EXPECT_EQ(fallen, static_cast<int>(enemies.size())) << "a six-star team wins the first level";
    w.battle().ReleaseBattle();
    w.world().Frames(1);
  }
}
