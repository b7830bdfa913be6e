/*
 * Checks that anchored UI boxes land, take hits and follow changes correctly on screens of
 * different sizes and shapes, and that the canvas scale behind them is right. Placements are given
 * in reference units of a 1080×1920 canvas; multiplying by the scale factor gives the pixels that
 * GetScreenRect, ContainsScreenPoint and taps work in. The tests with a UiWorld set the global
 * screen size through it, and its destructor restores the defaults, so a test must not rely on the
 * size another one used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;

namespace {
struct ScreenSize {
  int w, h;
};

// An element's placement and the box it must get, as a function of the canvas size (reference
// units).
struct Placement {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
  // A plain function pointer, so the lambdas in the table cannot capture; the canvas size reaches
  // them only as the argument.
  Vec4 (*expected)(Vec2 canvas);  // x, y, w, h in reference units
};

// Covers the reference size, two smaller screens of the same shape, a landscape one where height
// limits the scale (720 / 1920 = 0.375), and a taller one where width does (1170 / 1080).
const std::vector<ScreenSize> kScreens{{1080, 1920}, {540, 960}, {720, 1280}, {1280, 720}, {1170, 2532}};

// The pivot is the point that the offset moves, and sizeDelta adds to the span between the
// anchors. Top-right: right edge at c.x - 20, left edge 200 further in, so c.x - 220. Stretched:
// width c.x - 100, centred, which leaves 50 on either side.
const std::vector<Placement> kPlacements{
    {"bottom-left",
     {0, 0},
     {0, 0},
     {0, 0},
     {20, 30},
     {200, 100},
     [](Vec2) { return Vec4(20, 30, 200, 100); }},
    {"top-right",
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -30},
     {200, 100},
     [](Vec2 c) { return Vec4(c.x - 220, c.y - 130, 200, 100); }},
    {"top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {0, 0},
     {150, 150},
     [](Vec2 c) { return Vec4(0, c.y - 150, 150, 150); }},
    {"bottom-right",
     {1, 0},
     {1, 0},
     {0.5f, 0.5f},
     {-100, 100},
     {100, 60},
     [](Vec2 c) { return Vec4(c.x - 150, 70, 100, 60); }},
    {"centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {300, 120},
     [](Vec2 c) { return Vec4(c.x / 2 - 150, c.y / 2 - 60, 300, 120); }},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-100, -200},
     [](Vec2 c) { return Vec4(50, 100, c.x - 100, c.y - 200); }},
    {"bottom bar",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 10},
     {0, 150},
     [](Vec2 c) { return Vec4(0, 10, c.x, 150); }},
};
}  // namespace

TEST(RectHitTests, AnchoredBoxesLandWhereTheyShouldOnEveryScreen) {
  for (const ScreenSize& screen : kScreens) {
    gs::test::UiWorld ui(screen.w, screen.h);
    // The smaller ratio wins, so the whole reference area fits. The canvas then grows along the
    // other axis: 1280×720 gives 0.375 and a canvas about 3413 wide and 1920 high.
    const float s = std::min(screen.w / 1080.0f, screen.h / 1920.0f);
    ASSERT_FLOAT_EQ(ui.canvas->scaleFactor(), s);
    const Vec2 canvas = ui.canvas->canvasSize();
    ASSERT_NEAR(canvas.x * s, screen.w, 1e-2f);
    for (const Placement& p : kPlacements) {
      const std::string what =
          std::string(p.name) + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
      RectTransform* rt = CreateUiObject(p.name, ui.canvas->transform());
      rt->SetAnchors(p.anchorMin, p.anchorMax);
      rt->SetPivot(p.pivot);
      rt->SetAnchoredPosition(p.pos);
      rt->SetSizeDelta(p.sizeDelta);
      rt->gameObject()->AddComponent<Image>();
      const Vec4 want = p.expected(canvas) * s;
      const Vec4 got = rt->GetScreenRect();
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.02f) << what << " component " << i;

      // Probes lie one pixel to either side of the edges, well beyond the 0.02 tolerance. The
      // smallest box, 60 high at 0.375, is still 22.5 pixels high, so the inner probes stay
      // inside.
      const Vec2 lo(want.x, want.y), hi(want.x + want.z, want.y + want.w);
      const Vec2 inside[] = {lo + 1.0f, hi - 1.0f, Vec2(lo.x + 1, hi.y - 1), Vec2(hi.x - 1, lo.y + 1),
                             (lo + hi) * 0.5f};
      // Some of these points fall off the screen, such as those past a box in the corner, and must
      // miss as well.
      const Vec2 outside[] = {lo - 1.0f, hi + 1.0f, Vec2(lo.x - 1, (lo.y + hi.y) / 2),
                              Vec2((lo.x + hi.x) / 2, hi.y + 1)};
      for (Vec2 q : inside) {
        EXPECT_TRUE(rt->ContainsScreenPoint(q)) << what << " inside " << q.x << "," << q.y;
        EXPECT_EQ(EventSystem::RaycastTop(q), rt->gameObject()) << what;
      }
      for (Vec2 q : outside)
        EXPECT_FALSE(rt->ContainsScreenPoint(q)) << what << " outside " << q.x << "," << q.y;
      // The element's Transform is its pivot on screen.
      const Vec2 pivotPx = lo + (hi - lo) * p.pivot;
      EXPECT_NEAR(rt->transform()->position().x, pivotPx.x, 0.02f) << what;
      EXPECT_NEAR(rt->transform()->position().y, pivotPx.y, 0.02f) << what;
      // The placements overlap, so each element is removed and a frame run before the next one is
      // made, leaving RaycastTop one element to find.
      Destroy(rt->gameObject());
      ui.world.Frames(1);
    }
  }
}

TEST(RectHitTests, TappingThroughAScaledScreenHitsTheSameButton) {
  for (const ScreenSize& screen : kScreens) {
    gs::test::UiWorld ui(screen.w, screen.h);
    int clicks = 0;
    // A button near the top-right corner, as a settings button would sit.
    RectTransform* rt = ui.Box("Settings", nullptr, Vec2(1, 1), Vec2(1, 1), Vec2(-40, -40), Vec2(160, 160));
    rt->gameObject()->AddComponent<Image>();
    rt->gameObject()->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    const float s = ui.canvas->scaleFactor();
    // The button's top-right is 40 units in from the corner and its side is 160, so its centre is
    // 40 + 80 = 120 units in. At scale 0.375 the taps land 45 and 7.5 pixels from the edges.
    const Vec2 corner(static_cast<float>(screen.w), static_cast<float>(screen.h));
    ui.Tap(corner - Vec2(120, 120) * s);  // centre of the button
    ui.Tap(corner - Vec2(20, 20) * s);    // in the margin beside it
    EXPECT_EQ(clicks, 1) << screen.w << "x" << screen.h;
  }
}

TEST(RectHitTests, ScreenResizeMovesAnchoredBoxesWithoutAFrame) {
  gs::test::UiWorld ui(540, 960);
  RectTransform* rt = ui.Box("TopRight", nullptr, Vec2(1, 1), Vec2(1, 1), Vec2(0), Vec2(100, 100));
  EXPECT_NEAR(rt->GetScreenRect().x, 540 - 50, 1e-3f);
  // No frame runs after this call, so the next reads must work out the new scale themselves: the
  // box shrinks from 50 to 37.5 pixels and its left edge goes to 1242.5.
  Screen::SetSize(1280, 720);
  const float s = 720 / 1920.0f;
  EXPECT_NEAR(rt->GetScreenRect().x, 1280 - 100 * s, 1e-3f);
  EXPECT_NEAR(rt->GetScreenRect().y, 720 - 100 * s, 1e-3f);
}

TEST(RectHitTests, MovingTheTransformDirectlyMovesTheBox) {
  gs::test::UiWorld ui(540, 960);
  RectTransform* rt = ui.Box("Card", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 200));
  rt->transform()->SetPosition(Vec3(100, 200, 0));  // screen pixels, e.g. following a finger
  ui.world.Frames(2);                               // layout passes keep the move
  EXPECT_NEAR(rt->transform()->position().x, 100, 1e-3f);
  EXPECT_NEAR(rt->transform()->position().y, 200, 1e-3f);
  // 540×960 is half the reference: 1 pixel = 2 reference units; (100, 200) px is (-340, -560) from centre.
  EXPECT_NEAR(rt->anchoredPosition().x, -340, 1e-2f);
  EXPECT_NEAR(rt->anchoredPosition().y, -560, 1e-2f);
  // The 200-unit box is 100 pixels wide here, so it reaches 50 pixels from its centre: 49 hits and
  // 51 misses.
  EXPECT_TRUE(rt->ContainsScreenPoint({100 + 49, 200 - 49}));
  EXPECT_FALSE(rt->ContainsScreenPoint({100 + 51, 200}));
  // An anchored position set later replaces the direct move and brings the box back to the screen
  // centre, 540 / 2.
  rt->SetAnchoredPosition(Vec2(0));
  EXPECT_NEAR(rt->transform()->position().x, 270, 1e-3f);
}

TEST(RectHitTests, ScaleAndRotationOfTheTransformShapeTheHitArea) {
  gs::test::UiWorld ui;  // reference size: 1 unit = 1 pixel
  RectTransform* rt = ui.Box("Bar", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 100));
  const Vec2 c(540, 960);
  EXPECT_TRUE(rt->ContainsScreenPoint(c + Vec2(190, 0)));
  // Half the width drops from 200 to 100 pixels, so 190 now misses and 90 hits.
  rt->transform()->SetLocalScale(Vec3(0.5f));
  EXPECT_FALSE(rt->ContainsScreenPoint(c + Vec2(190, 0)));
  EXPECT_TRUE(rt->ContainsScreenPoint(c + Vec2(90, 0)));
  // Scale goes back to 1 so that the turn is tested alone: the bar now reaches 50 pixels sideways
  // and 200 up and down.
  rt->transform()->SetLocalScale(Vec3(1));
  rt->transform()->SetLocalEulerAngles(Vec3(0, 0, 90));
  EXPECT_FALSE(rt->ContainsScreenPoint(c + Vec2(190, 0)));
  EXPECT_TRUE(rt->ContainsScreenPoint(c + Vec2(0, 190)));
  rt->transform()->SetLocalScale(Vec3(0));  // collapsed: hits nothing
  EXPECT_FALSE(rt->ContainsScreenPoint(c));
}

TEST(RectHitTests, ChildBoxesAreAnchoredInsideTheirParent) {
  gs::test::UiWorld ui(540, 960);
  RectTransform* panel = ui.Box("Panel", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0, 100), Vec2(600, 400));
  RectTransform* close = ui.Box("Close", panel->transform(), Vec2(1, 1), Vec2(0.5f), Vec2(0), Vec2(80, 80));
  // Panel centre in reference units: (540, 1060); its top-right corner (840, 1260).
  const Vec4 r = close->GetScreenRect();
  EXPECT_NEAR(r.x, (840 - 40) * 0.5f, 1e-3f);
  EXPECT_NEAR(r.y, (1260 - 40) * 0.5f, 1e-3f);
  EXPECT_NEAR(r.z, 40, 1e-3f);
  // The panel grows evenly about its centre pivot, so its right edge moves from 840 to 540 + 400 =
  // 940 and takes the child along.
  panel->SetSizeDelta(Vec2(800, 400));  // the child follows its anchor
  EXPECT_NEAR(close->GetScreenRect().x, (940 - 40) * 0.5f, 1e-3f);
}

TEST(CanvasScaling, MatchRules) {
  struct Case {
    CanvasScaler::Mode mode;
    float match;
    Vec2 screen;
    float want;
  };
  // On a 1280×720 screen the width ratio is about 1.185 and the height ratio 0.375. Match 0 takes
  // the first, 1 the second, and 0.5 their geometric mean, about 0.667, not the average 0.78.
  const std::vector<Case> cases{
      {CanvasScaler::Mode::MatchByAspect, 0, {540, 960}, 0.5f},
      {CanvasScaler::Mode::MatchByAspect, 0, {1080, 2340}, 1.0f},   // tall phone: width decides
      {CanvasScaler::Mode::MatchByAspect, 0, {1280, 720}, 0.375f},  // landscape: height decides
      {CanvasScaler::Mode::MatchWidthOrHeight, 0, {1280, 720}, 1280 / 1080.0f},
      {CanvasScaler::Mode::MatchWidthOrHeight, 1, {1280, 720}, 0.375f},
      {CanvasScaler::Mode::MatchWidthOrHeight, 0.5f, {1280, 720}, std::sqrt(1280 / 1080.0f * 0.375f)},
      {CanvasScaler::Mode::ConstantPixelSize, 0, {1280, 720}, 1.0f},
  };
  gs::test::TestWorld world;
  // ScaleFor takes the screen size as an argument, so the scaler needs no canvas here and the
  // global screen size stays untouched.
  auto* scaler = GameObject::Create("s")->AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    scaler->SetMode(c.mode);
    scaler->SetMatch(c.match);
    EXPECT_NEAR(scaler->ScaleFor(c.screen), c.want, 1e-5f) << static_cast<int>(c.mode) << " " << c.screen.x;
  }
}
