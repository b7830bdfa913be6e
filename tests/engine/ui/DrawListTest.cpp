/*
 * Checks the list of draw items that the canvases produce, without drawing it. Tests build
 * elements on a canvas at half the reference size, collect the list, and compare its order, its
 * pixel boxes and its colours with values worked out by hand. For filled images they go one step
 * further and turn an item into triangles, whose area and texture coordinates show what part of
 * the box is covered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFill.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;

namespace {
struct DrawFixture : ::testing::Test {
  gs::test::UiWorld ui{540, 960};  // half the reference size: scale 0.5
  // The size lookup is static, so one set by a test would otherwise answer for the tests after it.
  ~DrawFixture() override { Image::SetPictureSizeLookup(nullptr); }

  // Uses the object's name as its picture too, which is what lets Order report elements by name.
  Image* Img(const std::string& name, Transform* parent, Vec2 pos = {0, 0}, Vec2 size = {200, 100}) {
    RectTransform* rt = ui.Box(name, parent, Vec2(0.5f), Vec2(0.5f), pos, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetPicture(name);
    return img;
  }
  std::vector<std::string> Order() {
    std::vector<UiDrawItem> items;
    Canvas::CollectDrawList(items);
    std::vector<std::string> out;
    for (const UiDrawItem& it : items)
      out.push_back(it.kind == UiDrawKind::Text ? "text:" + it.text : it.picture);
    return out;
  }
  std::vector<UiDrawItem> Items() {
    std::vector<UiDrawItem> items;
    Canvas::CollectDrawList(items);
    return items;
  }
};

// Half the cross product of two edges, summed over a plain triangle list. The absolute value makes
// the winding irrelevant. Overlapping triangles count twice, so a fill that covers a spot twice
// shows up as too much area.
float TriangleArea(const std::vector<UiVertex>& v) {
  float area = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
    area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}
}  // namespace

using DrawList = DrawFixture;

TEST_F(DrawList, HierarchyOrderWithinACanvasAndSortOrderAcrossCanvases) {
  Image* panel = Img("panel", nullptr);
  Img("icon", panel->transform());
  Img("badge", panel->transform());
  Img("footer", nullptr);
  Canvas* popup = CreateCanvas("Popup", 3);
  Img("popup", popup->transform());
  Canvas* back = CreateCanvas("Back", -2);
  Img("backdrop", back->transform());
  // Back was created last but has the lowest sort order, so it comes first. Within a canvas a
  // parent precedes its children, and siblings follow in creation order.
  EXPECT_EQ(Order(), (std::vector<std::string>{"backdrop", "panel", "icon", "badge", "footer", "popup"}));

  // A nested canvas that overrides sorting draws as its own layer.
  RectTransform* nested = ui.Box("Nested", panel->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10, 10));
  // Until it overrides sorting, the nested canvas keeps its place in the hierarchy: after the
  // panel's earlier children and before the footer.
  Canvas* nc = nested->gameObject()->AddComponent<Canvas>();
  Img("tooltip", nested->transform());
  EXPECT_EQ(Order(),
            (std::vector<std::string>{"backdrop", "panel", "icon", "badge", "tooltip", "footer", "popup"}));
  nc->SetOverrideSorting(true);
  // Takes effect because of the override above; 10 puts it over the popup's 3.
  nc->SetSortOrder(10);
  EXPECT_EQ(Order().back(), "tooltip");
  // A disabled canvas takes its elements out of the list, though the tooltip itself is still
  // active.
  nc->SetEnabled(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"backdrop", "panel", "icon", "badge", "footer", "popup"}));

  panel->gameObject()->SetActive(false);
  popup->SetEnabled(false);
  EXPECT_EQ(Order(), (std::vector<std::string>{"backdrop", "footer"}));
}

TEST_F(DrawList, BoxesColoursAndTintsReachTheItem) {
  Image* img = Img("bar", nullptr, Vec2(100, 0));
  img->SetColor(Color(1, 0.5f, 0.25f, 0.8f));
  img->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->SetInteractable(false);  // disabled tint (0.784, 0.784, 0.784, 0.5)
  const auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  const UiDrawItem& it = items[0];
  // Centre (540 + 100, 960) reference → (320, 480) px; 200×100 → 100×50 px.
  EXPECT_NEAR(it.rect.x, 270, 1e-3f);
  // The rect holds the lower-left corner with y pointing up: 480 - 25 = 455. The top edge is
  // therefore at 505, and TopLeftRect measures from the other side: 960 - 505.
  EXPECT_NEAR(it.rect.y, 455, 1e-3f);
  EXPECT_NEAR(it.rect.z, 100, 1e-3f);
  EXPECT_NEAR(it.rect.w, 50, 1e-3f);
  EXPECT_NEAR(it.rotation, 0, 1e-4f);
  EXPECT_NEAR(it.TopLeftRect(960).y, 960 - 505, 1e-3f);
  EXPECT_NEAR(it.color.r, 0.784f, 1e-3f);
  EXPECT_NEAR(it.color.g, 0.392f, 1e-3f);
  // Three alphas multiply: 0.8 from the image, 0.5 from the group and 0.5 from the disabled tint,
  // 0.2 in all. The group leaves red, green and blue alone, so green is 0.5 · 0.784 = 0.392.
  EXPECT_NEAR(it.color.a, 0.8f * 0.5f * 0.5f, 1e-4f);
  EXPECT_EQ(img->color(), Color(1, 0.5f, 0.25f, 0.8f));  // the tint never overwrites the colour

  img->transform()->SetLocalEulerAngles(Vec3(0, 0, 90));
  const UiDrawItem turned = Items()[0];
  EXPECT_NEAR(turned.rotation, 90, 1e-3f);
  EXPECT_NEAR(turned.rect.z, 50, 1e-3f);  // bounds of the turned box
  EXPECT_NEAR(turned.rect.w, 100, 1e-3f);
}

TEST_F(DrawList, TextIsScaledToPixelsWithItsOutline) {
  RectTransform* rt = ui.Box("label", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(600, 100));
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->SetText("Level 12");
  text->SetFontSize(60);
  text->SetAlignment(TextAnchor::MiddleCenter);
  auto* outline = rt->gameObject()->AddComponent<Outline>();
  outline->SetEffectColor(Color(0, 0, 0, 1));
  outline->SetEffectDistance(Vec2(4, -4));
  text->SetColor(Color(1, 1, 1, 0.5f));
  rt->transform()->SetLocalScale(Vec3(1.2f));  // the score pulse

  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, UiDrawKind::Text);
  EXPECT_EQ(items[0].text, "Level 12");
  // Canvas scale and local scale combine to 0.5 · 1.2 = 0.6, so the font comes to 36 pixels, the
  // outline offset to 2.4 and the box width to 360.
  EXPECT_NEAR(items[0].fontSize, 60 * 0.5f * 1.2f, 1e-3f);
  EXPECT_EQ(items[0].alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(items[0].outline);
  EXPECT_NEAR(items[0].outlineDistance.x, 4 * 0.6f, 1e-3f);
  EXPECT_NEAR(items[0].outlineColor.a, 0.5f, 1e-4f);  // follows the text's alpha
  EXPECT_NEAR(items[0].rect.z, 600 * 0.6f, 1e-3f);

  outline->SetEnabled(false);
  EXPECT_FALSE(Items()[0].outline);
  // Text without characters yields no item at all, rather than an empty one.
  text->SetText("");
  EXPECT_TRUE(Items().empty());
}

TEST_F(DrawList, PreserveAspectShrinksTheBoxAroundThePivot) {
  Image::SetPictureSizeLookup([](std::string_view name) { return name == "coin" ? Vec2(64, 64) : Vec2(0); });
  Image* img = Img("coin", nullptr, Vec2(0), Vec2(400, 200));
  img->SetPreserveAspect(true);
  UiDrawItem it = Items()[0];
  EXPECT_NEAR(it.rect.z, 100, 1e-3f);  // 200×200 reference inside 400×200, at half scale
  // The square stays centred because the pivot is in the middle: 270 is the screen centre, and
  // half of 100 pixels lies to its left.
  EXPECT_NEAR(it.rect.x, 270 - 50, 1e-3f);
  img->SetNativeSize();
  // The native size is set in reference units, so the canvas scale of 0.5 does not enter here.
  EXPECT_EQ(img->rectTransform()->size(), Vec2(64, 64));
  img->SetPicture("unknown");
  img->SetNativeSize();  // no size known: unchanged
  EXPECT_EQ(img->rectTransform()->size(), Vec2(64, 64));
}

TEST_F(DrawList, FilledImagesCoverTheirFillAmountOfTheBox) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float coverage;  // of the box's area
  };
  // The radial amounts are chosen where the area equals the amount: multiples of an eighth for a
  // full circle, half for the others. At 0.3 of a full turn the covered area of a rectangle would
  // differ from 0.3.
  const std::vector<Case> cases{
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3f},     {FillMethod::Horizontal, 1, true, 0.75f, 0.75f},
      {FillMethod::Vertical, 1, true, 0.5f, 0.5f},       {FillMethod::Radial360, 0, true, 0.25f, 0.25f},
      {FillMethod::Radial360, 2, false, 0.625f, 0.625f}, {FillMethod::Radial360, 3, true, 0.875f, 0.875f},
      {FillMethod::Radial180, 0, true, 0.5f, 0.5f},      {FillMethod::Radial180, 3, false, 0.5f, 0.5f},
      {FillMethod::Radial90, 1, true, 0.5f, 0.5f},       {FillMethod::Radial90, 2, false, 0.5f, 0.5f},
      {FillMethod::Radial360, 0, true, 1.0f, 1.0f},
  };
  // One image serves all cases, so each round must set all four fill properties. The box is not
  // square, so 0.625 and 0.875 come out right when the angle is measured in the box stretched to a
  // square, not in pixels.
  Image* img = Img("bar", nullptr, Vec2(0), Vec2(400, 160));
  img->SetType(ImageType::Filled);
  const float boxArea = 200 * 80;
  for (const Case& c : cases) {
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    img->SetFillAmount(c.amount);
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    std::vector<UiVertex> tris;
    BuildImageTriangles(items[0], tris);
    ASSERT_EQ(tris.size() % 3, 0u);
    EXPECT_NEAR(TriangleArea(tris) / boxArea, c.coverage, 1e-3f)
        << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    for (const UiVertex& v : tris) {
      EXPECT_GE(v.uv.x, -1e-5f);
      EXPECT_LE(v.uv.y, 1 + 1e-5f);
    }
  }
  img->SetFillAmount(0);
  EXPECT_TRUE(Items().empty());
  // A stored NaN would fail the comparison below, as it equals nothing, so the amount must still
  // be the 0 set before.
  img->SetFillAmount(std::nanf(""));  // ignored
  EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(DrawList, RadialFillStartsAtItsOriginAndTurnsTheRightWay) {
  Image* img = Img("circle", nullptr, Vec2(0), Vec2(200, 200));
  img->SetType(ImageType::Filled);
  img->SetFillMethod(FillMethod::Radial360);
  img->SetFillOrigin(2);  // top
  img->SetFillAmount(0.25f);
  // Tells whether a point, given in texture coordinates, lies inside one of the image's triangles.
  // The coordinates have y pointing up, so (0.8, 0.8) is in the top-right quarter and (0.2, 0.8)
  // in the top-left.
  auto covered = [&](Vec2 uv) {
    std::vector<UiVertex> tris;
    BuildImageTriangles(Items()[0], tris);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vec2 a = tris[i].uv, b = tris[i + 1].uv, c = tris[i + 2].uv;
      auto side = [](Vec2 p, Vec2 q, Vec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
      };
      const float d1 = side(a, b, uv), d2 = side(b, c, uv), d3 = side(c, a, uv);
      // The point is inside when it lies on the same side of all three edges. Both signs are
      // accepted because the winding may change with the fill direction.
      if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
  };
  img->SetFillClockwise(true);  // from 12 o'clock towards 3 o'clock
  EXPECT_TRUE(covered({0.8f, 0.8f}));
  EXPECT_FALSE(covered({0.2f, 0.8f}));
  img->SetFillClockwise(false);
  EXPECT_FALSE(covered({0.8f, 0.8f}));
  EXPECT_TRUE(covered({0.2f, 0.8f}));
}
