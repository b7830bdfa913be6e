/*
 * Checks rays and overlap tests against small scenes whose distances can be worked out by hand.
 * Most scenes are queried without running a step, so colliders just added, moved or given a layer
 * must be visible at once. Results are narrowed by a layer mask and, for triggers, by a setting on
 * Physics, and they are compared by object name, distance and the body they belong to.
 */
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace eng;

namespace {

// Layer numbers, not masks: a query takes 1u << kB, which is 512 for layer 9.
constexpr int kA = 8, kB = 9;

struct PhysicsQueries : gs::test::PhysicsTest {
  // Unit boxes centred at x = 5 (layer A), 10 (B), 15 (A), a trigger at x = 20 (B).
  void Row() {
    // The boxes are 1 wide, so their near faces lie at x = 4.5, 9.5, 14.5 and 19.5 for a ray
    // coming from the origin.
    near_ = StaticBox("near", {5, 0, 0}, {1, 1, 1}, kA)->GetComponent<Collider>();
    mid_ = StaticBox("mid", {10, 0, 0}, {1, 1, 1}, kB)->GetComponent<Collider>();
    far_ = StaticBox("far", {15, 0, 0}, {1, 1, 1}, kA)->GetComponent<Collider>();
    trigger_ = StaticBox("trigger", {20, 0, 0}, {1, 1, 1}, kB)->GetComponent<Collider>();
    trigger_->SetIsTrigger(true);
  }
  Collider* near_ = nullptr;
  Collider* mid_ = nullptr;
  Collider* far_ = nullptr;
  Collider* trigger_ = nullptr;
};

// Sorted by name so that the overlap tests do not depend on the order in which colliders are
// returned. Ray results must not go through here, as their order is part of what is checked.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->gameObject()->name());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST_F(PhysicsQueries, RaycastFindsTheNearestHitOnTheMaskedLayers) {
  Row();
  struct Case {
    Vec3 origin;
    float maxDist;
    uint32_t mask;
    const char* want;  // null: no hit
    // Not read when want is null.
    float distance;
  };
  // A limit of 4.4 stops just short of the face at 4.5. From x = 12 on layer B the ray passes
  // "far", which is on layer A, and reaches the trigger's face at 19.5, hence 7.5.
  const Case cases[] = {
      {{0, 0, 0}, Physics::kInfinity, Physics::kAllLayers, "near", 4.5f},
      {{0, 0, 0}, Physics::kInfinity, 1u << kB, "mid", 9.5f},
      {{0, 0, 0}, 4.4f, Physics::kAllLayers, nullptr, 0},
      {{5, 0, 0}, Physics::kInfinity, Physics::kAllLayers, "mid", 4.5f},  // starts inside "near"
      {{12, 0, 0}, Physics::kInfinity, 1u << kB, "trigger", 7.5f},
      {{0, 2, 0}, Physics::kInfinity, Physics::kAllLayers, nullptr, 0},  // passes above
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must still come out in world units, 4.5 and
    // not 2.25.
    const bool found = Physics::Raycast(c.origin, {2, 0, 0}, c.maxDist, c.mask, &hit);
    ASSERT_EQ(found, c.want != nullptr) << c.origin.x << " mask " << c.mask;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.want);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.origin.x + c.distance, 1e-3f);
    // The rays run along +x and strike the left faces, so the normal points back at the origin.
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    // Static boxes have no Rigidbody, so the hit names the collider's own transform and no body.
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(PhysicsQueries, RaycastAllSortsByDistanceAndTriggersCanBeLeftOut) {
  Row();
  // Keeps the order of the hits, since sorting by distance is being tested.
  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->gameObject()->name());
    return out;
  };
  // The trigger is included, as queries hit triggers unless told otherwise.
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0})),
            (std::vector<std::string>{"near", "mid", "far", "trigger"}));
  EXPECT_EQ(names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, 1u << kA)),
            (std::vector<std::string>{"near", "far"}));
  Physics::SetQueriesHitTriggers(false);
  // Shot from the far end, so the order must follow distance from the ray's start and not the
  // order of creation.
  EXPECT_EQ(names(Physics::RaycastAll({30, 0, 0}, {-1, 0, 0})),
            (std::vector<std::string>{"far", "mid", "near"}));
  Destroy(mid_->gameObject());  // marked: queries skip it at once
  EXPECT_EQ(names(Physics::RaycastAll({30, 0, 0}, {-1, 0, 0})), (std::vector<std::string>{"far", "near"}));
}

TEST_F(PhysicsQueries, BadRaysFindNothing) {
  Row();
  const float nan = std::nanf("");
  // A zero direction cannot be normalised, so it has to give no hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -1));
  // Both overlap tests are centred on "near", where a valid size would find it, so the empty
  // result comes from the NaN radius and the zero extent.
  EXPECT_TRUE(Physics::OverlapSphere({5, 0, 0}, nan).empty());
  EXPECT_TRUE(Physics::OverlapBox({5, 0, 0}, {0, 1, 1}).empty());
}

TEST_F(PhysicsQueries, OverlapSphereAndBoxHonourShapeRotationAndMask) {
  // Spans x = 2.5 to 3.5, while the ball around the origin ends at x = 0.5.
  StaticBox("box", {3, 0, 0}, {1, 1, 1}, kB);
  GameObject* ball = GameObject::Create("ball");
  ball->SetLayer(kA);
  ball->AddComponent<SphereCollider>(0.5f);
  GameObject* pill = GameObject::Create("pill");
  pill->transform()->SetPosition({0, 0, 3});
  pill->AddComponent<CapsuleCollider>(0.25f, 2.0f, 0);  // lies along x, from x = -1 to 1

  using Names_ = std::vector<std::string>;
  // Gaps to the point (1.5, 0, 0): ball 1.0, box 1.0.
  EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, 0, 0}, 1.1f)), (Names_{"ball", "box"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({1.5f, 0, 0}, 1.1f, 1u << kB)), (Names_{"box"}));
  // The same point with a radius below the 1.0 gaps: neither shape is reached.
  EXPECT_TRUE(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f).empty());
  // The cap's centre is at (0.75, 0, 3), about 1.03 from the query point. Less the 0.25 radius
  // that leaves a gap of about 0.78, just inside 0.8.
  EXPECT_EQ(Names(Physics::OverlapSphere({1.0f, 0, 2.0f}, 0.8f)), (Names_{"pill"}));  // the capsule's cap

  // A thin bar at x = 2: along z it touches nothing, turned to lie along x it spans 0..4.
  const Vec3 bar{0.2f, 0.2f, 2.0f};
  // Unturned it covers x = 1.8 to 2.2, between the ball's edge at 0.5 and the box's face at 2.5,
  // and its end at z = 2 stays short of the pill.
  EXPECT_TRUE(Physics::OverlapBox({2, 0, 0}, bar).empty());
  const Quat turn = AngleAxis(90, {0, 1, 0});
  EXPECT_EQ(Names(Physics::OverlapBox({2, 0, 0}, bar, turn)), (Names_{"ball", "box"}));
  EXPECT_EQ(Names(Physics::OverlapBox({2, 0, 0}, bar, turn, 1u << kA)), (Names_{"ball"}));
}

TEST_F(PhysicsQueries, QueriesSeeBodiesWhereTheLastStepLeftThem) {
  Rigidbody* rb = Ball("ball", {0, 10, 0});
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}));  // added since the last step: seen at once
  Steps(50);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, Physics::kInfinity, Physics::kAllLayers, &hit));
  // The ray meets the top of the ball, one radius above the body's position. After 50 steps the
  // ball is about 5 m lower, so a stale pose would be far off.
  EXPECT_NEAR(hit.point.y, rb->position().y + 0.5f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, rb);
  // A small sphere wholly inside the ball still counts as an overlap, and the ball is found once.
  EXPECT_EQ(Physics::OverlapSphere(rb->position(), 0.1f).size(), 1u);
}

TEST_F(PhysicsQueries, CollidersOfOneBodyAnswerForTheirOwnLayer) {
  GameObject* unit = GameObject::Create("unit");
  Rigidbody* rb = unit->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  GameObject* head = GameObject::Create("head", unit->transform());
  head->SetLayer(kA);
  // The head covers y = 1.5 to 2.5 and the feet y = -0.5 to 0.5, so a level ray at y = 2 can meet
  // just the head.
  head->transform()->SetLocalPosition({0, 2, 0});
  head->AddComponent<SphereCollider>(0.5f);
  GameObject* feet = GameObject::Create("feet", unit->transform());
  feet->SetLayer(kB);
  feet->AddComponent<BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 2, 0}, {1, 0, 0}, 10, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider->gameObject(), head);
  EXPECT_EQ(hit.transform, unit->transform());  // the body's transform, as game engines report it
  // The feet on the same body are on layer B, but that must not make the head answer for it.
  EXPECT_FALSE(Physics::Raycast({-5, 2, 0}, {1, 0, 0}, 10, 1u << kB));
  // The ray goes down through the head, which the mask leaves out, and stops at the top of the
  // feet at y = 0.5.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << kB, &hit));
  EXPECT_EQ(hit.collider->gameObject(), feet);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  // From y = 1 both colliders are 0.5 away, well within 1.2, so the mask alone decides which are
  // returned.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 1.2f, 1u << kA)), (std::vector<std::string>{"head"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 1, 0}, 1.2f)), (std::vector<std::string>{"feet", "head"}));
}
