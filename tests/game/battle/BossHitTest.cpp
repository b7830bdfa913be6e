/*
 * Plays the bosses' blows and checks who is hit, how hard, how long they spin and at which moment
 * it happens. kHits holds the area blows, and one loop swings each row twice: first with nobody
 * near, to learn through Where where the blow lands, then with units posted inside and just
 * outside that spot. The golem, the giant robot, Metalon and the spider have tests of their own
 * for rules the table has no column for. Handlers here are registered under teams, the owner
 * RunToEvent also uses and clears when it returns, so a handler has to be registered again for
 * each swing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BossAlienHorror.h"
#include "game/battle/BossAlienSerpent.h"
#include "game/battle/BossMetalon.h"
#include "game/battle/BossRobot.h"
#include "game/battle/BossSpiderlingVenom.h"
#include "game/battle/BossToonLizard.h"
#include "game/battle/RobotFireDemon.h"
#include "game/battle/RobotGolem.h"
#include "tests/game/battle/BossTestSupport.h"

using namespace gs;
using gs::test::kEnemyLayer;
using gs::test::kPlayerLayer;

namespace {

using BossHits = gs::test::BossBattleTest;

// The point a blow's area is measured from: Mid is halfway between the two hands, Own is the
// boss's own position.
enum class Centre { Front, Left, Right, Mid, Own };

// state is both the trigger that starts the swing and the clip in which the event is looked up, so
// one name has to fit both.
struct HitCase {
  const char* boss;
  const char* state;  // an attack clip with this one hit
  const char* event;
  Centre centre;
  // Metres from the centre. The test posts its units at 0.5 and 0.6 of this and at this plus 1.
  float radius;
  float damage_mul;  // against an ordinary unit
  // What rotTime() must return for a struck unit while the event is being handled.
  float spin;
};

// The two RobotBoss rows play the same clip, which carries one event per fist, so each row posts
// its units round the fist it names. As an example of the figures, FireDemon's left hand reaches 5
// m at triple damage: the unit 3 m from the hand loses 3 * mDamage, the one at 6 m loses nothing.
const HitCase kHits[] = {
    {"AlienHorror", "Attack", "BossAttack1Hit", Centre::Front, 2, 1, 3},
    {"AlienHorror", "Attack_Left", "BossAttack3Hit", Centre::Own, 5, 1, 3},
    {"AlienSerpent", "Attack_Left", "BossAttack1Hit", Centre::Left, 2, 1, 3},
    {"AlienSerpent", "Attack_Right", "BossAttack2Hit", Centre::Right, 2, 1, 3},
    {"AlienSerpent", "Attack", "BossAttack3Hit", Centre::Mid, 4, 1, 3},
    {"RobotBoss", "Attack", "BossAttack1Hit", Centre::Left, 2, 0.5f, 1},
    {"RobotBoss", "Attack", "BossAttack2Hit", Centre::Right, 1.5f, 0.5f, 1},
    {"ToonLizard", "Attack1", "BossAttack1Hit", Centre::Front, 4, 1, 1},
    {"ToonLizard", "Attack2", "BossAttack2Hit", Centre::Front, 6, 1, 1},
    {"FireDemon", "Attack_Left", "BossAttack1Hit", Centre::Left, 5, 3, 3},
    {"FireDemon", "Attack_Right", "BossAttack2Hit", Centre::Right, 5, 2, 3},
    {"FireDemon", "Attack", "BossAttack3Hit", Centre::Own, 10, 0.5f, 2},
};

// Reads the point as it is at the moment of the call. The hands move with the clip, so the answer
// is only right for a blow when asked during its event.
eng::Vec3 Where(const BossBase* boss, Centre c) {
  auto at = [](const eng::Ref<eng::Transform>& t) { return t->position(); };
  // Comes before the casts because it holds for every class, including those whose branches below
  // know only hands.
  if (c == Centre::Own) return boss->position();
  if (auto* b = dynamic_cast<const BossAlienHorror*>(boss)) return at(b->mFrontPoint);
  if (auto* b = dynamic_cast<const BossToonLizard*>(boss)) return at(b->mFrontArea);
  if (auto* b = dynamic_cast<const BossAlienSerpent*>(boss)) {
    if (c == Centre::Mid) return 0.5f * (at(b->mLeftHandPoint) + at(b->mRightHandPoint));
    return at(c == Centre::Left ? b->mLeftHandPoint : b->mRightHandPoint);
  }
  // From here on whatever is not Left is read as Right, so rows for these bosses must name one of
  // the two.
  if (auto* b = dynamic_cast<const RobotFireDemon*>(boss))
    return at(c == Centre::Left ? b->mLeftHandPoint : b->mRightHandPoint);
  if (auto* b = dynamic_cast<const BossRobot*>(boss))
    return at(c == Centre::Left ? b->mLeftPoint : b->mRightPoint);
  // Reached when a row names a boss without a branch above. ADD_FAILURE marks the test failed but
  // does not leave the function, so a position is still returned.
  ADD_FAILURE() << "no point for this boss";
  return boss->position();
}

// Drops the height, so that units are posted on the ground and distances are horizontal even when
// a hand is raised.
eng::Vec3 Flat(const eng::Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace

// Each blow lands at its clip's event on the units inside its area: those of the other side take
// the damage, the boss's own side is only thrown and spun, and a unit just outside is untouched.
TEST_F(BossHits, AreaBlowsStrikeOnlyInsideTheirAreaAtTheEvent) {
  Row(101, 1e5f, 10, 1);
  float x = 0;
  for (const HitCase& c : kHits) {
    SCOPED_TRACE(std::string(c.boss) + " " + c.event);
    // A hundred metres between cases keeps the figures left over from earlier rows out of reach;
    // the widest blow is 10 m.
    x += 100;
    BossBase* boss = StandBoss(c.boss, kEnemyLayer, {x, 0, 0});
    eng::Animator* animator = boss->mAnimator.Get();
    ASSERT_NE(animator, nullptr);
    // A time above 0 also means there are frames before the event in which the units must still be
    // unhurt.
    ASSERT_GT(content::EventTime(*animator->controller(), c.state, c.event), 0);

    // A first swing at nobody shows where the blow lands.
    eng::Vec3 centre(0);
    animator->SetTrigger(c.state);
    // Samples the centre inside the event, since a frame later the hand has moved on.
    animator->RegisterEvent(
        c.event, [&] { centre = Where(boss, c.centre); }, teams);
    ASSERT_TRUE(RunToEvent(animator, c.event));
    animator->UnregisterEvents(teams);
    // Lets the first swing end before the second is triggered. The end of a clip can free the
    // body, so it is then made kinematic again to keep the measured centre valid.
    ASSERT_TRUE(RunToEvent(animator, "BossAttackFinish"));
    boss->SetBodyKinematic(true);

    eng::Vec3 dir = Flat(centre - boss->position());
    // A blow centred on the boss gives a zero vector, which cannot be normalised, so +x stands in
    // for it.
    dir = glm::length(dir) > 0.1f ? glm::normalize(dir) : eng::Vec3(1, 0, 0);
    // At right angles to dir, which keeps the boss's own unit apart from the other two. For
    // FireDemon's 10 m blow round itself dir is +x: inside stands 6 m and outside 11 m along +x,
    // own 5 m along -z.
    const eng::Vec3 side(dir.z, 0, -dir.x);
    const eng::Vec3 ground = Flat(centre);
    // Posted only now, so that the first swing had nobody to hurt.
    RobotBase* inside = Post(101, kPlayerLayer, ground + 0.6f * c.radius * dir);
    RobotBase* outside = Post(101, kPlayerLayer, ground + (c.radius + 1.0f) * dir);
    RobotBase* own = Post(101, kEnemyLayer, ground + 0.5f * c.radius * side);
    const float full = inside->mHP;

    animator->SetTrigger(c.state);
    bool fired = false;
    // The checks run inside the event, so damage and spin must already be applied when this
    // handler is called. The fired flag shows that they ran at all.
    animator->RegisterEvent(
        c.event,
        [&] {
          fired = true;
          EXPECT_NEAR(full - inside->mCurrentHp, boss->mDamage * c.damage_mul, 0.05f);
          EXPECT_FLOAT_EQ(inside->rotTime(), c.spin);
        },
        teams);
    // 90 frames are the same 3 seconds that RunToEvent allows.
    for (int i = 0; i < 90 && !fired; ++i) {
      EXPECT_FLOAT_EQ(inside->mCurrentHp, full) << "hit before the event";
      world.Frames(1);
    }
    animator->UnregisterEvents(teams);
    EXPECT_TRUE(fired);
    EXPECT_FLOAT_EQ(outside->mCurrentHp, full);
    EXPECT_LE(outside->rotTime(), 0);
    EXPECT_FLOAT_EQ(own->mCurrentHp, full);
    EXPECT_GT(own->rotTime(), 0) << "own side is thrown and spun";
    EXPECT_TRUE(RunToEvent(animator, "BossAttackFinish"));
  }
}

// The golem's slam reaches ten metres all round; it always attacks, whoever is near.
TEST_F(BossHits, GolemSlamReachesTenMetresAllRound) {
  Row(101, 1e5f, 10, 1);
  BossBase* boss = StandBoss("Golem", kEnemyLayer);
  RobotBase* near_behind = Post(101, kPlayerLayer, {0, 0, -8});
  RobotBase* far_side = Post(101, kPlayerLayer, {11.5f, 0, 0});
  boss->AttackEnemy();
  EXPECT_TRUE(boss->mRigidbody->isKinematic());
  // StandBoss parked the timer at 1e6, so this value can only come from the attack having reloaded
  // it.
  EXPECT_FLOAT_EQ(boss->mCurrentCD, boss->mAttackCD);
  ASSERT_TRUE(RunToEvent(boss->mAnimator.Get(), "BossAttack1Hit"));
  EXPECT_NEAR(near_behind->mHP - near_behind->mCurrentHp, boss->mDamage, 1);
  EXPECT_FLOAT_EQ(far_side->mCurrentHp, far_side->mHP);
  ASSERT_TRUE(RunToEvent(boss->mAnimator.Get(), "BossAttackFinish"));
  EXPECT_FALSE(boss->mRigidbody->isKinematic()) << "free again after the clip";
}

// The giant robot's fists hit a boss twice as hard and anything else half as hard.
TEST_F(BossHits, RobotBossFistsDoubleOnBossesHalfOnUnits) {
  Row(101, 1e5f, 10, 1);
  BossBase* robot = StandBoss("RobotBoss", kPlayerLayer);
  BossRobot* fists = dynamic_cast<BossRobot*>(robot);
  ASSERT_NE(fists, nullptr);
  const eng::Vec3 left = Flat(fists->mLeftPoint->position());
  // About 2.06 m from the fist, a little over its 2 m reach, so it is the breadth of the boss's
  // body that brings it into the blow.
  BossBase* enemy_boss = StandBoss("Metalon", kEnemyLayer, left + eng::Vec3(-1.8f, 0, 1.0f));
  RobotBase* unit = Post(101, kEnemyLayer, left + eng::Vec3(-0.5f, 0, 0));
  const float boss_hp = enemy_boss->mCurrentHp;
  // Called directly with no clip playing, so the fist is still about where left was read.
  robot->BossAttack1Hit();
  EXPECT_FLOAT_EQ(unit->mHP - unit->mCurrentHp, 0.5f * robot->mDamage);
  EXPECT_FLOAT_EQ(boss_hp - enemy_boss->mCurrentHp, 2 * robot->mDamage);
}

// Metalon strikes only a victim within 5 m; the blow pushes at the event and the damage follows
// 0.1 s later; every fourth strike is the stomp on whatever touches it.
TEST_F(BossHits, MetalonBlowsItsVictimAndStompsEveryFourth) {
  Row(101, 1e5f, 10, 1);
  BossBase* boss = StandBoss("Metalon", kEnemyLayer);
  auto* metalon = dynamic_cast<BossMetalon*>(boss);
  ASSERT_NE(metalon, nullptr);
  RobotBase* victim = Post(101, kPlayerLayer, {0, 0, 3});
  RobotBase* bystander = Post(101, kPlayerLayer, {1.5f, 0, 3});

  boss->mAttackTarget = victim;
  // 7 m away is beyond the 5 m reach; the 3 m it returns to is within it.
  victim->transform()->SetPosition({0, 0, 7});
  boss->AttackEnemy();
  EXPECT_EQ(metalon->attackCount(), 0) << "out of reach: no swing";
  EXPECT_FLOAT_EQ(boss->mCurrentCD, BossMetalon::kRetrySeconds);
  victim->transform()->SetPosition({0, 0, 3});

  const char* expected[] = {"Attack1", "Attack1", "Attack1", "Attack2"};
  for (const char* trigger : expected) {
    SCOPED_TRACE(trigger);
    boss->AttackEnemy();
    EXPECT_TRUE(boss->mAnimator->IsTriggerSet(trigger));
    // Cleared before any frame runs, so the loop tests only the choice of strike and no clip
    // starts.
    boss->mAnimator->ResetTrigger(trigger);
  }
  EXPECT_EQ(metalon->attackCount(), 4);

  const float full = victim->mHP;
  // Triggered by hand, which picks the clip whatever the strike count is.
  boss->mAnimator->SetTrigger("Attack1");
  bool pushed = false;
  boss->mAnimator->RegisterEvent(
      "BossAttack1Hit",
      [&] {
        pushed = true;
        EXPECT_FLOAT_EQ(victim->mCurrentHp, full) << "the damage follows the push";
        EXPECT_FLOAT_EQ(victim->rotTime(), 2);
      },
      teams);
  ASSERT_TRUE(RunToEvent(boss->mAnimator.Get(), "BossAttack1Hit"));
  EXPECT_TRUE(pushed);
  // Just longer than the 0.1 s delay. The bystander 1.5 m from the victim stays whole because this
  // blow has one target and no area.
  world.Seconds(0.15);
  EXPECT_FLOAT_EQ(full - victim->mCurrentHp, boss->mDamage);
  EXPECT_FLOAT_EQ(bystander->mCurrentHp, full);
  ASSERT_TRUE(RunToEvent(boss->mAnimator.Get(), "BossAttackFinish"));

  // The stomp takes its victims from this list, filled here by hand instead of by contact.
  boss->mEnemyInCollider = {bystander};
  boss->mAnimator->SetTrigger("Attack2");
  ASSERT_TRUE(RunToEvent(boss->mAnimator.Get(), "BossAttack2Hit"));
  EXPECT_FLOAT_EQ(full - bystander->mCurrentHp, boss->mDamage);
  EXPECT_FLOAT_EQ(bystander->rotTime(), 1.5f);
  EXPECT_FLOAT_EQ(full - victim->mCurrentHp, boss->mDamage) << "the stomp only hits what touches the boss";
}

// The spider bites at most four units in front per bite event, 0.1 s apart, for double damage to
// the other side; its own side in the bite area is thrown but keeps its hit points.
TEST_F(BossHits, SpiderBitesAtMostFourInFront) {
  Row(101, 1e5f, 10, 1);
  BossBase* boss = StandBoss("SpiderlingVenom", kEnemyLayer);
  auto* spider = dynamic_cast<BossSpiderlingVenom*>(boss);
  ASSERT_NE(spider, nullptr);
  const eng::Vec3 front = Flat(spider->mFrontArea->position());
  std::vector<RobotBase*> prey;
  for (int i = 0; i < 10; ++i) {
    // Steps of 0.628 rad, about 36 degrees, spread the ten evenly round a circle of 1.2 m.
    const float a = 0.628f * static_cast<float>(i);
    prey.push_back(Post(101, kPlayerLayer, front + eng::Vec3(1.2f * std::cos(a), 0, 1.2f * std::sin(a))));
  }
  spider->BossAttack1Hit();
  // Long enough for four bites 0.1 s apart and for a fifth, if there were one.
  world.Seconds(0.5);
  int bitten = 0;
  for (RobotBase* u : prey) {
    if (u->mCurrentHp < u->mHP) {
      ++bitten;
      // Exactly one bite's damage, so no unit is bitten twice.
      EXPECT_FLOAT_EQ(u->mHP - u->mCurrentHp, 2 * boss->mDamage);
    }
  }
  EXPECT_EQ(bitten, 4);

  // With the prey gone, the four bites cannot be used up before the boss's own unit gets its turn.
  for (RobotBase* u : prey) u->gameObject()->SetActive(false);
  RobotBase* own = Post(101, kEnemyLayer, front);
  spider->BossAttack1Hit();
  EXPECT_FLOAT_EQ(own->mCurrentHp, own->mHP);
  // No frame has run since the call, so the first bite happens within it.
  EXPECT_FLOAT_EQ(own->rotTime(), 1);
}
