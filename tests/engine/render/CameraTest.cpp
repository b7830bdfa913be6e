/*
 * Checks the camera's conversions between world, viewport and screen space, its rays, its
 * projection and the choice of the main camera. The tests place cameras through the fixture's
 * factory and compare the returned numbers with geometry worked out by hand or with the point a
 * round trip began from. The conversions depend on the screen size, which is shared static state,
 * so it is set before converting and the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
struct CameraFixture : ::testing::Test {
  gs::test::TestWorld world;
  ~CameraFixture() override { Screen::ResetToDefaults(); }

  Camera* MakeCamera(Vec3 pos, Vec3 look_at, const char* tag = "") {
    GameObject* go = GameObject::Create("cam");
    go->SetTag(tag);
    go->transform()->SetPosition(pos);
    go->transform()->LookAt(look_at);
    return go->AddComponent<Camera>();
  }
};

void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_LT(glm::length(a - b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                     << ", " << b.y << ", " << b.z << ")";
}

struct Pose {
  Vec3 pos, target;
  bool ortho;
  int w, h;
};
}  // namespace

using CameraMath = CameraFixture;

TEST_F(CameraMath, WorldToScreenAndBackRoundTripsForATableOfPoints) {
  // The third camera stands 0.01 off the vertical: looking exactly along the up axis would leave
  // the roll of the view undefined.
  const std::vector<Pose> poses{
      {{0, 10, -12}, {0, 0, 2}, false, 540, 960},
      {{7, 3, 5}, {-2, 1, 20}, false, 1280, 720},
      {{0, 20, 0.01f}, {0, 0, 0}, false, 720, 1280},  // looking almost straight down
      {{0, 5, -10}, {0, 0, 0}, true, 540, 960},
  };
  // Around the point each camera looks at, so all are in front of it.
  const std::vector<Vec3> offsets{{0, 0, 0}, {3, 0, 4}, {-5, 2, 1}, {1.5f, -1, -3}, {0.2f, 3, 0}};
  for (const Pose& p : poses) {
    Screen::SetSize(p.w, p.h);
    Camera* cam = MakeCamera(p.pos, p.target);
    cam->SetOrthographic(p.ortho);
    for (const Vec3& offset : offsets) {
      const Vec3 w = p.target + offset;
      const Vec3 s = cam->WorldToScreenPoint(w);
      ASSERT_GT(s.z, 0) << "test points are in front of the camera";
      // The allowed error grows with depth, because a rounding error in the pixel spreads with
      // distance. At the first camera's look-at point, 17.2 away, it is about 0.018.
      ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f * (1 + s.z), "screen round trip");
      const Vec3 v = cam->WorldToViewportPoint(w);
      ExpectNear(cam->ViewportToWorldPoint(v), w, 1e-3f * (1 + v.z), "viewport round trip");
      // The ray through the projected pixel passes through the point.
      const Ray ray = cam->ScreenPointToRay(Vec2(s));
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      const Vec3 toPoint = w - ray.origin;
      // The dot product is a length along the ray only because the direction has unit length, as
      // checked above. It leads to the point of the ray nearest to w.
      const Vec3 closest = ray.GetPoint(glm::dot(toPoint, ray.direction));
      ExpectNear(closest, w, 1e-3f * (1 + s.z), "ray through projected pixel");
    }
    Destroy(cam->gameObject());
    world.Frames(1);
  }
}

TEST_F(CameraMath, RayFromScreenCentreHitsTheLookAtPoint) {
  const Vec3 target(2, 0, 6);
  Camera* cam = MakeCamera({-4, 9, -8}, target);
  const Ray ray = cam->ScreenPointToRay(Vec2(Screen::width(), Screen::height()) * 0.5f);
  const float t = glm::dot(target - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(t), target, 1e-3f, "centre ray");
  const Vec3 s = cam->WorldToScreenPoint(target);
  EXPECT_NEAR(s.x, Screen::width() * 0.5f, 1e-2f);
  EXPECT_NEAR(s.y, Screen::height() * 0.5f, 1e-2f);
  // The target lies on the view axis, where depth and straight distance agree: sqrt(36 + 81 + 196)
  // = 17.7.
  EXPECT_NEAR(s.z, glm::length(target - cam->transform()->position()), 1e-3f);
}

TEST_F(CameraMath, LeftHandedScreenAxesAndBottomLeftOrigin) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 10});  // looking along +Z
  const Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, centre.x);  // +X is to the right
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, centre.y);  // +Y is up the screen
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0);        // behind the camera
  // The vertical field of view spans the screen height: a point at the top edge of the frustum.
  const float half = std::tan(30 * kDeg2Rad) * 10;
  // half is tan(30 degrees) * 10 = 5.77, half the view's height at depth 10 for a 60 degree field
  // of view. The test never sets that angle, so it leans on the camera's default.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, half, 10}).y, Screen::height(), 1e-2f);
  // Clip space is GL's: near plane at -1, far plane at +1.
  const Vec4 nearClip = cam->projectionMatrix() * Vec4(0, 0, cam->nearClipPlane(), 1);
  const Vec4 farClip = cam->projectionMatrix() * Vec4(0, 0, cam->farClipPlane(), 1);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-4f);
}

TEST_F(CameraMath, OrthographicRaysAreParallelAndSizeIsHalfHeight) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(4);
  const Ray a = cam->ScreenPointToRay({0, 0});
  const Ray b =
      cam->ScreenPointToRay({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  ExpectNear(a.direction, Vec3(0, 0, 1), 1e-5f, "ortho direction");
  ExpectNear(b.direction, Vec3(0, 0, 1), 1e-5f, "ortho direction");
  // The rays start in opposite corners, so their origins differ by the whole view: 2 * 4 = 8 in
  // height and 8 * aspect in width.
  EXPECT_NEAR(b.origin.y - a.origin.y, 8, 1e-4f);
  EXPECT_NEAR(b.origin.x - a.origin.x, 8 * cam->aspect(), 1e-4f);
}

TEST_F(CameraMath, MainIsTheTaggedLiveCameraElseTheFirstLive) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera({0, 0, 0}, {0, 0, 1});
  // The tagged camera is made second, so its place in the order cannot explain the choice. The
  // later steps expect an inactive or destroyed camera to drop out at once, with no frame run in
  // between.
  Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 1}, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  Destroy(first->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), tagged);
}

TEST_F(CameraMath, BadSettingsAreRefusedOrClamped) {
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
  cam->SetFieldOfView(std::nanf(""));
  cam->SetFieldOfView(500);
  // The clamp stays below 180 degrees, where the tangent of half the angle has no finite value.
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 179);
  cam->SetClipPlanes(5, 1);
  EXPECT_GT(cam->farClipPlane(), cam->nearClipPlane());
  Screen::SetSize(0, -3);
  EXPECT_EQ(Screen::width(), 1);
  const Vec3 s = cam->WorldToScreenPoint({0, 0, 5});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}
