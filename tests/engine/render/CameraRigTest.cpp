/*
 * Drives a StateDrivenCamera through whole engine frames and judges it by where the one real
 * camera ends up. The fixture builds that camera and the rig that moves it; the tests add virtual
 * cameras, targets or an animator, run frames, then read back the camera's pose and projection or
 * the rig's active camera. Framing tests measure how far target spheres lie from the view's
 * planes, state tests check which camera is picked, and blend tests follow the pose from frame to
 * frame. A change to the scene shows only once frames have run, so the checks come after Frames or
 * Seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/rig/StateDrivenCamera.h"
#include "engine/render/rig/TargetGroup.h"
#include "engine/render/rig/VirtualCamera.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

struct Rig : ::testing::Test {
  gs::test::TestWorld world;
  Camera* camera = nullptr;
  StateDrivenCamera* brain = nullptr;

  Rig() {
    AnimatorSystem::Install(world.engine());
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->SetClipPlanes(0.3f, 2000);
    brain = GameObject::Create("Rig")->AddComponent<StateDrivenCamera>();
    brain->mCamera = camera;
  }
  // The screen size is changed through static calls, so without this reset it would carry over
  // into whatever test runs next in the process.
  ~Rig() override { Screen::ResetToDefaults(); }

  // Makes a virtual camera as a child of the rig, the only link between the two made here. The
  // object's name doubles as the key that custom blends match against.
  VirtualCamera* Virtual(const std::string& name, Vec3 pos, Vec3 euler, float fov = 60) {
    GameObject* go = GameObject::Create(name, brain->transform());
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    auto* v = go->AddComponent<VirtualCamera>();
    v->mFieldOfView = fov;
    return v;
  }

  // The animator goes on the rig's own object. The first name is the state it starts in: the
  // trigger table below begins with a step that fires nothing and expects the camera of the first
  // name given.
  Animator* StatesFor(const std::vector<std::string>& names) {
    auto* animator =
        brain->gameObject()->AddComponent<Animator>(StateDrivenCamera::MakeTriggerController(names));
    return animator;
  }
};

struct Sphere {
  Vec3 c;
  float r;
  float w = 1;
};

// Slack of each sphere against the view's side and near planes, taken from the camera's own
// view-projection matrix (negative: poking out). Returns the smallest.
// With a window (-1..1 of the view on each axis), against that part of the view.
float SmallestSlack(const Camera& cam, const std::vector<Sphere>& spheres, Vec2 lo = Vec2(-1),
                    Vec2 hi = Vec2(1)) {
  const Mat4 m = cam.viewProjectionMatrix();
  // glm stores matrices by column, so row i is gathered from element i of each column.
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // A point is inside when lo.x * w <= x <= hi.x * w in clip space, so each plane is a mix of rows
  // whose dot product with the point is zero or more inside. With lo.x = -1 the first is row 0 +
  // row 3, the usual left plane. The last is the near plane, z >= -w; the far plane is not
  // measured.
  const std::array<Vec4, 5> planes{row(0) - lo.x * row(3), hi.x * row(3) - row(0), row(1) - lo.y * row(3),
                                   hi.y * row(3) - row(1), row(3) + row(2)};
  float slack = 1e9f;
  for (const Sphere& s : spheres)
    for (Vec4 p : planes) {
      // Dividing by the normal's length makes the dot product a distance in world units, so the
      // radius can be taken off it: a centre 3 from the plane with radius 2 leaves a slack of 1.
      p /= glm::length(Vec3(p));
      slack = std::min(slack, glm::dot(Vec3(p), s.c) + p.w - s.r);
    }
  return slack;
}

struct FramingCase {
  const char* name;
  std::vector<Sphere> spheres;
};

// Each sphere lists centre, radius and, where given, weight. In the last set the weighted mean x
// is (-6 * 5 + 9 * 0.5 + 2 * 1) / 6.5 = -3.6, while a plain mean would be 1.7, so a centred
// framing that ignored weights would miss the middle.
const std::vector<FramingCase> kTargetSets{
    {"one target", {{{0, 0, 10}, 2}}},
    {"spread line",
     {{{-12, 0, 5}, 1},
      {{-8, 0, 5}, 1},
      {{-4, 0, 5}, 1},
      {{0, 0, 5}, 1},
      {{4, 0, 5}, 1},
      {{8, 0, 5}, 1},
      {{12, 0, 5}, 1}}},
    {"two far clusters",
     {{{-20, 0, -5}, 1},
      {{-21, 0, -3}, 1},
      {{-19, 1, -6}, 1},
      {{25, 2, 30}, 1.5f},
      {{26, 0, 31}, 1.5f},
      {{24, 0, 29}, 1.5f}}},
    {"deep column, mixed radii", {{{0, 0, 0}, 0.5f}, {{0, 0, 20}, 3}, {{1, 0, 40}, 6}}},
    {"weighted off centre", {{{-6, 0, 8}, 1, 5}, {{9, 3, 14}, 2, 0.5f}, {{2, 0, 2}, 1, 1}}},
};

struct Screen2 {
  int w, h;
};

}  // namespace

using RigFraming = Rig;

// Runs 2 screens x 2 modes x 5 target sets on one group and one virtual camera, so each later case
// starts from the pose the last one settled on and has to travel to its own.
TEST_F(RigFraming, EveryTargetSphereEndsInsideTheViewForEveryTargetSetScreenAndMode) {
  GameObject* holder = GameObject::Create("Targets");
  auto* group = holder->AddComponent<TargetGroup>();
  VirtualCamera* vcam = Virtual("Framing", {0, 20, -20}, {50, 15, 0}, 45);
  vcam->mGroup = group;
  vcam->mDamping = 0.3f;
  for (Screen2 screen : {Screen2{540, 960}, Screen2{1920, 1080}})
    for (FramingMode mode : {FramingMode::CenterOnGroup, FramingMode::FitBounds})
      for (const FramingCase& c : kTargetSets) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.w) + "x" +
                     std::to_string(screen.h) + (mode == FramingMode::FitBounds ? " fit" : " centred"));
        Screen::SetSize(screen.w, screen.h);
        vcam->mFraming.mode = mode;
        vcam->mFraming.padding = 0;
        group->Clear();
        std::vector<Transform*> members;
        for (const Sphere& s : c.spheres) {
          Transform* t = GameObject::Create("t", holder->transform())->transform();
          t->SetPosition(s.c);
          group->AddMember(t, s.w, s.r);
        }
        world.Seconds(4);  // the damped camera settles
        const float slack = SmallestSlack(*camera, c.spheres);
        // With no padding the tightest fit touches a plane, so the slack can be held between
        // -0.001 and 0.01. One bound alone would accept a camera that is too close or one that is
        // far too distant.
        EXPECT_GE(slack, -1e-3f) << "a target pokes out of the view";
        EXPECT_LE(slack, 1e-2f) << "the camera stands further back than it needs to";
        if (mode == FramingMode::CenterOnGroup) {
          Vec3 sum{0};
          float w = 0;
          for (const Sphere& s : c.spheres) sum += s.c * s.w, w += s.w;
          const Vec3 vp = camera->WorldToViewportPoint(sum / w);
          EXPECT_NEAR(vp.x, 0.5f, 1e-3f);
          EXPECT_NEAR(vp.y, 0.5f, 1e-3f);
        }
        // The loop walks a copy of the child list, so it does not matter whether Destroy changes
        // the holder's list at once.
        for (Transform* child : std::vector<Transform*>(holder->transform()->children()))
          Destroy(child->gameObject());
      }
}

TEST_F(RigFraming, FitBoundsFillsTheWindowItIsGivenAndBacksOffInsideIt) {
  GameObject* holder = GameObject::Create("Targets");
  auto* group = holder->AddComponent<TargetGroup>();
  VirtualCamera* vcam = Virtual("Framing", {0, 20, -20}, {50, 15, 0}, 45);
  vcam->mGroup = group;
  vcam->mFraming.mode = FramingMode::FitBounds;
  vcam->mFraming.padding = 0;
  // Corners run from -1 to 1 with y upward. The band from -0.7 to 0.5 leaves (1 - 0.7) / 2 = 15%
  // of the height free at the bottom and 25% at the top, with its middle at -0.1.
  struct Window {
    const char* name;
    Vec2 lo, hi;
  };
  // Over a button row and under a header; a narrow left part; the whole view.
  for (const Window& win : {Window{"band", {-1, -0.7f}, {1, 0.5f}}, Window{"left", {-0.9f, -1}, {0.3f, 1}},
                            Window{"whole", {-1, -1}, {1, 1}}})
    for (const FramingCase& c : kTargetSets) {
      SCOPED_TRACE(std::string(c.name) + " in " + win.name);
      vcam->mFraming.windowMin = win.lo;
      vcam->mFraming.windowMax = win.hi;
      // The previous round left this above 1000, which would keep the camera from reaching the
      // tight fit.
      vcam->mFraming.minDistance = 0;
      group->Clear();
      for (const Sphere& s : c.spheres) {
        Transform* t = GameObject::Create("t", holder->transform())->transform();
        t->SetPosition(s.c);
        group->AddMember(t, s.w, s.r);
      }
      world.Frames(2);
      const float slack = SmallestSlack(*camera, c.spheres, win.lo, win.hi);
      EXPECT_GE(slack, -1e-3f) << "a target pokes out of the window";
      EXPECT_LE(slack, 1e-2f) << "the camera stands further back than it needs to";

      // Held far back, the targets stay inside the window, around its middle.
      const float fitted = glm::length(camera->transform()->position() - holder->transform()->position());
      vcam->mFraming.minDistance = 1000 + fitted;
      world.Frames(2);
      EXPECT_GT(SmallestSlack(*camera, c.spheres, win.lo, win.hi), 0);
      Vec2 sum(0);
      // Viewport points run from 0 to 1; times 2 minus 1 brings them to the window's scale. The
      // mean of the centres only approximates the middle of the framed group, hence the tolerance
      // of 0.08.
      for (const Sphere& s : c.spheres) sum += Vec2(camera->WorldToViewportPoint(s.c)) * 2.0f - 1.0f;
      const Vec2 mid = sum / static_cast<float>(c.spheres.size());
      EXPECT_NEAR(mid.x, (win.lo.x + win.hi.x) * 0.5f, 0.08f);
      EXPECT_NEAR(mid.y, (win.lo.y + win.hi.y) * 0.5f, 0.08f);
      for (Transform* child : std::vector<Transform*>(holder->transform()->children()))
        Destroy(child->gameObject());
    }
}

TEST_F(RigFraming, PaddingKeepsAMarginAndAMovedTargetIsFollowedWithDamping) {
  auto* group = GameObject::Create("Targets")->AddComponent<TargetGroup>();
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b")->transform();
  a->SetPosition({-5, 0, 0});
  b->SetPosition({5, 0, 6});
  group->AddMember(a, 1, 1);
  group->AddMember(b, 1, 1);
  VirtualCamera* vcam = Virtual("Framing", {0, 10, -10}, {45, 0, 0});
  vcam->mGroup = group;
  vcam->mDamping = 0.5f;
  vcam->mFraming.padding = 0.2f;
  world.Frames(1);
  // A camera coming into use starts on its framing, not drifting in from elsewhere.
  EXPECT_GT(SmallestSlack(*camera, {{a->position(), 1}, {b->position(), 1}}), 0.5f);

  b->SetPosition({25, 0, 20});
  const Vec3 before = camera->transform()->position();
  world.Frames(1);
  const Vec3 after_one = camera->transform()->position();
  world.Seconds(6);
  const Vec3 settled = camera->transform()->position();
  const float whole = glm::length(settled - before);
  const float first = glm::length(after_one - before);
  // A camera that jumped would cover nearly the whole distance in the first frame and one that
  // ignored the move almost none, so it takes both bounds to recognise damping.
  EXPECT_GT(first, 0.01f * whole);
  EXPECT_LT(first, 0.2f * whole) << "damped: one frame covers a small part of the way";
  EXPECT_GT(SmallestSlack(*camera, {{a->position(), 1}, {b->position(), 1}}), 0.5f);
}

TEST_F(RigFraming, AGroupWithNoLiveMemberLeavesTheCameraWhereItsObjectStands) {
  auto* group = GameObject::Create("Targets")->AddComponent<TargetGroup>();
  GameObject* gone = GameObject::Create("gone");
  group->AddMember(gone->transform(), 1, 2);
  // This member has zero weight and the other is destroyed after joining, so the group is not
  // empty and yet has nothing to frame.
  group->AddMember(GameObject::Create("weightless")->transform(), 0, 2);
  VirtualCamera* vcam = Virtual("Framing", {3, 9, -7}, {40, 0, 0});
  vcam->mGroup = group;
  Destroy(gone);
  world.Frames(2);
  EXPECT_LT(glm::length(camera->transform()->position() - Vec3(3, 9, -7)), 1e-4f);
}

using RigStates = Rig;

TEST_F(RigStates, TriggersPickTheMappedCameraAndPriorityDecidesOtherwise) {
  VirtualCamera* load = Virtual("Load", {0, 30, -30}, {50, 0, 0});
  VirtualCamera* ready = Virtual("Ready", {0, 15, -15}, {45, 0, 0});
  VirtualCamera* fight = Virtual("Fight", {0, 20, -5}, {60, 0, 0});
  VirtualCamera* spare = Virtual("Spare", {9, 9, 9}, {30, 180, 0});
  // Spare outranks the others, so each step that expects another camera shows that the state
  // mapping comes before priority.
  spare->mPriority = 10;
  Animator* animator = StatesFor({"scene_load", "ready_to_fight", "fighting", "unmapped"});
  brain->mStates = {{"scene_load", load}, {"ready_to_fight", ready}, {"fighting", fight}};
  brain->mDefaultBlend.duration = 0;  // cuts, so each step shows its camera at once

  struct Step {
    const char* trigger;  // "" for none
    VirtualCamera* disable;
    VirtualCamera* expect;
  };
  const std::vector<Step> steps{
      {"", nullptr, load},           {"fighting", nullptr, fight}, {"ready_to_fight", nullptr, ready},
      {"unmapped", nullptr, spare},  // no camera for the state: the highest priority wins
      {"fighting", fight, spare},    // the mapped camera is off
      {"scene_load", nullptr, load},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.trigger);
    if (*s.trigger) animator->SetTrigger(s.trigger);
    if (s.disable) s.disable->SetEnabled(false);
    world.Frames(2);  // the animator moves after LateUpdate: the camera follows a frame later
    EXPECT_EQ(brain->activeCamera(), s.expect);
    EXPECT_LT(glm::length(camera->transform()->position() - s.expect->transform()->position()), 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), s.expect->mFieldOfView);
  }
}

TEST_F(RigStates, WithoutAnAnimatorTheHighestPriorityLiveCameraDrives) {
  Virtual("Low", {0, 5, 0}, {0, 0, 0})->mPriority = 1;
  VirtualCamera* high = Virtual("High", {0, 7, 0}, {0, 0, 0});
  high->mPriority = 5;
  brain->mDefaultBlend.duration = 0;
  world.Frames(1);
  EXPECT_EQ(brain->activeCamera(), high);
  Destroy(high->gameObject());
  world.Frames(2);
  ASSERT_NE(brain->activeCamera(), nullptr);
  EXPECT_EQ(brain->activeCamera()->gameObject()->name(), "Low");
}

using RigBlends = Rig;

namespace {
// Folds a pose difference into one number: world units moved, a tenth per degree of field of view,
// and the distance between the quaternions. Going from 60 to 35 degrees adds 2.5. A quaternion and
// its negative are the same turn but lie far apart here, so both poses need the same sign.
float PoseDistance(const CameraPose& a, const CameraPose& b) {
  return glm::length(a.position - b.position) + std::fabs(a.fieldOfView - b.fieldOfView) * 0.1f +
         glm::length(glm::vec4(a.rotation.x - b.rotation.x, a.rotation.y - b.rotation.y,
                               a.rotation.z - b.rotation.z, a.rotation.w - b.rotation.w));
}
CameraPose PoseOf(const Camera& c) {
  return {c.transform()->position(), c.transform()->rotation(), c.fieldOfView()};
}
}  // namespace

TEST_F(RigBlends, ABlendIsContinuousAndReachesTheNewCameraAfterItsDuration) {
  VirtualCamera* a = Virtual("A", {0, 10, -10}, {40, 0, 0}, 60);
  VirtualCamera* b = Virtual("B", {20, 4, 6}, {15, -70, 0}, 35);
  Animator* animator = StatesFor({"a", "b"});
  brain->mStates = {{"a", a}, {"b", b}};
  // The keys are object names, not trigger names. Both entries match a switch from A to B and the
  // exact one must win: under the wildcard's five seconds only a fifth of the way would be done
  // when the loop ends.
  brain->mCustomBlends = {{"A", "B", {Ease::InOutQuad, 1.0f}}, {"*", "*", {Ease::Linear, 5}}};
  world.Frames(3);
  const CameraPose start = PoseOf(*camera);
  const float total = PoseDistance(start, {b->transform()->position(), b->transform()->rotation(), 35});

  animator->SetTrigger("b");
  world.Frames(1);  // the animator takes the trigger after this frame's LateUpdate
  std::vector<CameraPose> path{PoseOf(*camera)};
  for (int i = 0; i < 30; ++i) {  // 30 frames of 1/30 s: the blend's one second
    world.Frames(1);
    path.push_back(PoseOf(*camera));
  }
  // Eased in and out, no frame moves more than twice the mean step, and none stands still midway.
  float longest = 0;
  for (size_t i = 1; i < path.size(); ++i) longest = std::max(longest, PoseDistance(path[i - 1], path[i]));
  // The first half of the ease follows 2 * t * t, whose slope 4 * t reaches 2 at the middle, so
  // 2.2 times the mean step leaves a tenth to spare.
  EXPECT_LE(longest, 2.2f * total / 30);
  EXPECT_GT(PoseDistance(path[15], path[14]), 0.5f * total / 30);
  // One frame short of the end, 2 * (1/30) * (1/30) = 0.0022 of the way remains; over a pose
  // distance of nearly 30 that is about 0.065, well above the limit.
  EXPECT_GT(PoseDistance(path[29], {b->transform()->position(), b->transform()->rotation(), 35}), 1e-3f)
      << "not there before the duration";
  EXPECT_LT(PoseDistance(path.back(), {b->transform()->position(), b->transform()->rotation(), 35}), 1e-4f);
  EXPECT_FALSE(brain->isBlending());
}

TEST_F(RigBlends, ASwitchInMidBlendTurnsBackWithoutAJump) {
  VirtualCamera* a = Virtual("A", {0, 10, -10}, {40, 0, 0}, 60);
  VirtualCamera* b = Virtual("B", {30, 10, -10}, {40, 0, 0}, 60);
  Animator* animator = StatesFor({"a", "b"});
  brain->mStates = {{"a", a}, {"b", b}};
  brain->mDefaultBlend = {Ease::Linear, 1.0f};
  world.Frames(2);
  animator->SetTrigger("b");
  // One frame for the trigger and about 15 of blending at 1 unit a frame bring x to about 15, well
  // inside the bracket of 5 to 25.
  world.Frames(16);
  ASSERT_TRUE(brain->isBlending());
  const float midway = camera->transform()->position().x;
  EXPECT_GT(midway, 5);
  EXPECT_LT(midway, 25);

  animator->SetTrigger("a");
  // Starting from midway makes the frame right after the switch count too; a snap to either camera
  // would show as a step of about 15.
  float previous = midway, longest = 0;
  for (int i = 0; i < 40; ++i) {
    world.Frames(1);
    const float x = camera->transform()->position().x;
    longest = std::max(longest, std::fabs(x - previous));
    previous = x;
  }
  EXPECT_LE(longest, 1.01f + 1e-3f) << "a linear one-second blend over 30 units moves 1 unit a frame at most";
  EXPECT_NEAR(camera->transform()->position().x, 0, 1e-4f);
}

TEST_F(RigBlends, AFollowingCameraStaysOnItsTargetAndLooksAtIt) {
  Transform* target = GameObject::Create("target")->transform();
  target->SetPosition({4, 0, 4});
  VirtualCamera* v = Virtual("Follow", {0, 0, 0}, {0, 0, 0});
  v->mFollow = target;
  v->mFollowOffset = {0, 6, -8};
  v->mLookAt = target;
  world.Frames(1);
  target->SetPosition({-3, 0, 12});
  world.Frames(1);
  EXPECT_LT(glm::length(camera->transform()->position() - Vec3(-3, 6, 4)), 1e-4f);
  // The virtual camera's own angles are zero, so from 6 above the target it would see it below the
  // middle; the turn towards the look-at target is what centres it.
  const Vec3 seen = camera->WorldToViewportPoint(target->position());
  EXPECT_NEAR(seen.x, 0.5f, 1e-4f);
  EXPECT_NEAR(seen.y, 0.5f, 1e-4f);
}
