// What every boss shares: where it stands in the battle lists, how hard it pushes, how it picks
// and keeps its victims, and where it faces.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "tests/game/battle/BossTestSupport.h"

using namespace gs;
using gs::test::kEnemyLayer;
using gs::test::kPlayerLayer;

namespace {
struct BossBasics : gs::test::BossBattleTest {
  BossBasics() { Row(101, 1000, 10, 1); }
};
constexpr int kSceneryLayer = 10;
}  // namespace

// On "AI" a boss counts for the boss bar and pushes with its template's force; the same figure on
// the layer numbered 8 is a champion-side unit: not listed, pushing with 3000; on any other layer
// it is not listed either and keeps its own force.
TEST_F(BossBasics, LayerDecidesTheListAndTheForce) {
  struct Case {
    int layer;
    bool listed;
    bool force_3000;
  };
  const float template_force = content::DefaultFigures("Golem").mForce;
  ASSERT_NE(template_force, BossBase::kPlayerLayerForce);
  float x = 0;
  for (const Case c :
       {Case{kEnemyLayer, true, false}, Case{kPlayerLayer, false, true}, Case{kSceneryLayer, false, false}}) {
    SCOPED_TRACE(c.layer);
    teams->mBossList.clear();
    BossBase* boss = StandBoss("Golem", c.layer, {x += 50, 0, 0});
    EXPECT_EQ(teams->mBossList.size(), c.listed ? 1u : 0u);
    EXPECT_EQ(boss->mIsBoss, c.listed);
    EXPECT_FALSE(boss->mIsPlayer) << "no boss is ever a player unit";
    EXPECT_FLOAT_EQ(boss->mCurrentForceFator, c.force_3000 ? BossBase::kPlayerLayerForce : template_force);
  }
}

// A new victim is never the current one while another candidate lives; with nobody left the old
// victim stays; a boss off both sides' layers finds nobody.
TEST_F(BossBasics, VictimChoiceSkipsTheCurrentAndKeepsItWhenAlone) {
  RobotBase* a = Post(101, kPlayerLayer, {5, 0, 0});
  RobotBase* b = Post(101, kPlayerLayer, {-5, 0, 0});
  TeamOf(kPlayerLayer, {a, b});
  BossBase* boss = StandBoss("Metalon", kEnemyLayer);
  boss->mAttackTarget = a;
  for (int i = 0; i < 20; ++i) {
    RobotBase* before = boss->mAttackTarget.Get();
    boss->BossFindATarget(false);
    ASSERT_NE(boss->mAttackTarget.Get(), before);
    EXPECT_EQ(boss->mTarget.Get(), boss->mAttackTarget->transform()) << "it heads for the victim itself";
  }
  RobotBase* victim = boss->mAttackTarget.Get();
  a->mCurrentHp = 0;
  b->mCurrentHp = 0;
  boss->BossFindATarget(false);
  EXPECT_EQ(boss->mAttackTarget.Get(), victim);

  BossBase* stray = StandBoss("Metalon", kSceneryLayer, {40, 0, 0});
  b->mCurrentHp = 100;
  stray->BossFindATarget(true);
  EXPECT_EQ(stray->mAttackTarget.Get(), nullptr);
}

// With its victim gone and no target, a chasing boss goes on turning toward where it last looked.
TEST_F(BossBasics, TurnsTowardItsLastLookWithNobodyToChase) {
  RobotBase* foe = Post(101, kPlayerLayer, {10, 0, 0});
  TeamOf(kPlayerLayer, {foe});
  BossBase* boss = StandBoss("Golem", kEnemyLayer);
  boss->mIsMoveBySelf = true;
  boss->mAttackTarget = foe;
  boss->mTarget = foe->transform();
  world.Frames(1);
  ASSERT_GT(boss->look_direction.x, 9.0f);
  boss->mAttackTarget.Reset();
  boss->mTarget.Reset();
  foe->mCurrentHp = 0;  // nobody to find
  world.Seconds(2);
  const eng::Vec3 facing = boss->transform()->rotation() * eng::Vec3(0, 0, 1);
  EXPECT_GT(facing.x, 0.99f) << "facing +x, where the foe was";
}
