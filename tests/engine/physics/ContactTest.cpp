/*
 * Checks which contact and trigger callbacks the physics world sends, to whom and in what order.
 * ContactLog components append a line per callback to one shared log, and the tests compare the
 * whole log, so a repeated, missing or swapped event fails. Scenes are advanced with exact fixed
 * steps, and a change made between steps is expected to show up in the log after the next ones.
 * Tests that loop over cases destroy their objects, run a frame and clear the log before the next
 * round.
 */
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;
using gs::test::ContactLog;
using Log = std::vector<std::string>;

namespace {

struct PhysicsContacts : gs::test::PhysicsTest {
  // The ContactLog components write straight into this vector, so clear it in place between
  // phases.
  Log log;
  GameObject* ground = nullptr;
  Rigidbody* crate = nullptr;

  // A crate resting on logged ground; the ground's collider is made first (it is side 0).
  void LandCrate() {
    ground = Ground();
    ground->AddComponent<ContactLog>(log);
    GameObject* go = GameObject::Create("crate");
    // The unit box starts with its underside at 0.5 and the ground's top is at 0, so it falls half
    // a metre and has long settled after 100 steps.
    go->transform()->SetPosition({0, 1, 0});
    go->AddComponent<BoxCollider>();
    crate = go->AddComponent<Rigidbody>();
    go->AddComponent<ContactLog>(log);
    world.Frames(1);  // Starts run (and the crate starts falling)
    Steps(100);
    ASSERT_EQ(log, (Log{"ground:enter:crate", "crate:enter:ground"}));  // once, however many points
    // Callers start from an empty log and see just what happens after the landing.
    log.clear();
  }
};

// Ends the contact from inside its own begin callback.
struct DisableOtherOnEnter : Component {
  bool WantsUpdates() const override { return false; }
  // c.collider is the other object's collider, so this side stays solid while the one it touched
  // goes.
  void OnCollisionEnter(const Collision& c) override { c.collider->SetEnabled(false); }
};

}  // namespace

TEST_F(PhysicsContacts, BeginOnceEndOnceWhenSeparated) {
  LandCrate();
  Steps(20);
  EXPECT_TRUE(log.empty());  // resting: no repeats
  // A teleport sends nothing by itself; the exit is found by the following step.
  crate->transform()->SetPosition({0, 5, 0});
  Steps(1);
  EXPECT_EQ(log, (Log{"ground:exit:crate", "crate:exit:ground"}));
  Steps(100);  // lands again
  // The log is not cleared in between, so the second landing must add exactly one more pair of
  // begins.
  EXPECT_EQ(log, (Log{"ground:exit:crate", "crate:exit:ground", "ground:enter:crate", "crate:enter:ground"}));
}

TEST_F(PhysicsContacts, EndGoesToTheSurvivorWhenOneSideLeaves) {
  struct Case {
    const char* how;
    // A plain function pointer, so the lambdas capture nothing and get the fixture as an argument.
    void (*leave)(PhysicsContacts&);
    Log want;
  };
  const Case cases[] = {
      {"destroyed, next step",
       [](PhysicsContacts& t) {
         Destroy(t.crate->gameObject());
         t.world.Frames(1);
       },
       {"ground:exit:crate"}},
      {"destroyed, freed before a step",
       [](PhysicsContacts& t) {
         Destroy(t.crate->gameObject());
         // Frees the crate before any step has run, so the exit has to be reported although the
         // other object no longer exists.
         t.world.engine().FlushDestroyed();
       },
       {"ground:exit:crate"}},
      {"object deactivated",
       [](PhysicsContacts& t) { t.crate->gameObject()->SetActive(false); },
       {"ground:exit:crate"}},
      {"crate collider disabled",
       [](PhysicsContacts& t) { t.crate->GetComponent<Collider>()->SetEnabled(false); },
       {"ground:exit:crate"}},
      {"ground collider disabled",
       [](PhysicsContacts& t) { t.ground->GetComponent<Collider>()->SetEnabled(false); },
       {"crate:exit:ground"}},
  };
  for (const Case& c : cases) {
    LandCrate();
    // The crate is already gone in the two "destroyed" cases. The Ref then yields null, and the
    // cleanup below skips it instead of using a stale pointer.
    Ref<GameObject> crateObject(crate->gameObject());
    c.leave(*this);
    Steps(3);
    EXPECT_EQ(log, c.want) << c.how;
    // The pair must be forgotten as well as reported, or it would linger without a second side.
    EXPECT_EQ(physics->contactPairCount(), 0u) << c.how;
    Destroy(ground);
    if (GameObject* go = crateObject.Get()) Destroy(go);
    // Lets the destroyed objects go before LandCrate builds the next ground and crate in the same
    // place.
    world.Frames(1);
    // LandCrate compares the whole log, so leftovers from this case would fail the next one.
    log.clear();
  }
}

TEST_F(PhysicsContacts, ReenabledColliderBeginsAgain) {
  LandCrate();
  Collider* floor = ground->GetComponent<Collider>();
  // Off and on again with no step between still counts as leaving: the crate gets an exit and then
  // a fresh begin, while the ground, whose side left, gets no exit.
  floor->SetEnabled(false);
  floor->SetEnabled(true);
  Steps(1);
  // The re-enabled collider is a new one to the world, so it now comes second.
  EXPECT_EQ(log, (Log{"crate:exit:ground", "crate:enter:ground", "ground:enter:crate"}));
}

TEST_F(PhysicsContacts, ACallbackEndingThePairStopsTheOtherSidesBegin) {
  ground = Ground();
  ground->AddComponent<ContactLog>(log);
  ground->AddComponent<DisableOtherOnEnter>();
  // The ball's underside is 0.5 above the ground, so it lands well within the 60 steps and has
  // time left to fall through.
  Rigidbody* ball = Ball("ball", {0, 1, 0});
  ball->gameObject()->AddComponent<ContactLog>(log);
  Steps(60);
  // The ball never heard the begin, so it hears no end either.
  EXPECT_EQ(log, (Log{"ground:enter:ball", "ground:exit:ball"}));
  EXPECT_LT(ball->position().y, 0);  // fell through once its collider was off
}

TEST_F(PhysicsContacts, ColliderOnAChildReportsToTheBodysObjectToo) {
  ground = Ground();
  ground->AddComponent<ContactLog>(log);
  GameObject* unit = GameObject::Create("unit");
  unit->transform()->SetPosition({0, 1, 0});
  auto* rb = unit->AddComponent<Rigidbody>();
  unit->AddComponent<ContactLog>(log);
  // The body is on the parent and the collider on this child, so one contact concerns two objects
  // on this side.
  GameObject* hitbox = GameObject::Create("hitbox", unit->transform());
  hitbox->transform()->SetLocalPosition({0, 0.25f, 0});
  hitbox->AddComponent<SphereCollider>(0.5f);
  hitbox->AddComponent<ContactLog>(log);
  Steps(80);
  // The ground is told about the body's object, "unit", and not about "hitbox"; on the other side
  // both the child and the body's object hear the begin.
  EXPECT_EQ(log, (Log{"ground:enter:unit", "hitbox:enter:ground", "unit:enter:ground"}));
  EXPECT_EQ(hitbox->GetComponent<Collider>()->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->position().y, 0.25f, 0.03f);  // the sphere sits 0.25 above the body's origin
}

TEST_F(PhysicsContacts, TriggersReportEnterAndExitAndPushNothing) {
  struct Case {
    const char* how;
    bool movingTrigger;
    Log want;
  };
  const Case cases[] = {
      {"body through a static trigger",
       false,
       {"zone:trigger-enter:ball", "ball:trigger-enter:zone", "zone:trigger-exit:ball",
        "ball:trigger-exit:zone"}},
      {"trigger on a body through a static box",
       true,
       {"zone:trigger-enter:ball", "ball:trigger-enter:zone", "zone:trigger-exit:ball",
        "ball:trigger-exit:zone"}},
  };
  for (const Case& c : cases) {
    GameObject* zone = StaticBox("zone", {0, 0, 0}, {2, 2, 2});
    zone->AddComponent<ContactLog>(log);
    // Exactly one of the two colliders is a trigger in each case, and the expected log is the same
    // either way round.
    zone->GetComponent<Collider>()->SetIsTrigger(!c.movingTrigger);
    Rigidbody* ball = Ball("ball", {-3, 0, 0});
    ball->gameObject()->AddComponent<ContactLog>(log);
    ball->GetComponent<Collider>()->SetIsTrigger(c.movingTrigger);
    ball->SetUseGravity(false);
    // 60 steps of 0.02 s at 5 m/s cover 6 m, from x = -3 to 3. With radius 0.5 the ball overlaps
    // the zone between x = -1.5 and 1.5, so it both enters and leaves.
    ball->SetVelocity({5, 0, 0});
    Steps(60);
    EXPECT_EQ(log, c.want) << c.how;
    // Any push from the overlap would change the speed or the end position.
    EXPECT_FLOAT_EQ(ball->velocity().x, 5) << c.how;
    EXPECT_NEAR(ball->position().x, 3, 1e-3f) << c.how;
    Destroy(zone);
    Destroy(ball->gameObject());
    world.Frames(1);
    log.clear();
  }
}

TEST_F(PhysicsContacts, LayerMatrixBlocksContacts) {
  constexpr int kPlayer = 8, kFloor = 9;
  for (bool ignore : {false, true}) {
    Physics::IgnoreLayerCollision(kPlayer, kFloor, ignore);
    // Asked with the layers swapped: the setting holds for the pair, whichever comes first.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(kFloor, kPlayer), ignore);
    ground = StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20}, kFloor);
    ground->AddComponent<ContactLog>(log);
    Rigidbody* ball = Ball("ball", {0, 1, 0}, 0.5f, kPlayer);
    Steps(60);
    // Only the ground carries a log here, so a landing gives one line and not two.
    EXPECT_EQ(log, ignore ? Log{} : Log{"ground:enter:ball"}) << "ignore " << ignore;
    EXPECT_EQ(ball->position().y < 0, ignore) << "ignore " << ignore;
    Destroy(ground);
    Destroy(ball->gameObject());
    world.Frames(1);
    log.clear();
  }
}

TEST_F(PhysicsContacts, IgnoringLayersOrChangingLayerEndsAContact) {
  LandCrate();
  // With the crate on layer 8 and the ground on 9, the pair can be switched off below without
  // touching other layers.
  ground->SetLayer(9);
  crate->gameObject()->SetLayer(8);
  Steps(1);
  EXPECT_TRUE(log.empty());  // both layers still collide
  Physics::IgnoreLayerCollision(8, 9);
  Steps(1);
  // Neither object left, so both sides hear the end, unlike a disabled or destroyed collider.
  EXPECT_EQ(log, (Log{"ground:exit:crate", "crate:exit:ground"}));
  log.clear();
  // Back to its resting height, half the box's size above the ground, so the boxes touch again at
  // once.
  crate->transform()->SetPosition({0, 0.5f, 0});
  // Just the pair 8 and 9 is ignored; 9 against 9 still collides.
  crate->gameObject()->SetLayer(9);  // same layer as the ground again: they meet
  Steps(2);
  EXPECT_EQ(log, (Log{"ground:enter:crate", "crate:enter:ground"}));
}
