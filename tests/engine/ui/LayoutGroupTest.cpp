/*
 * Checks where horizontal, vertical and grid layout groups put their children, by comparing screen
 * rectangles with boxes worked out by hand. MakeGroup builds one group with its children in a
 * headless UI world, the test sets the group up, and Box runs a frame so that the layout happens
 * before the rectangle is read. The fixture keeps children in creation order, so the index given
 * to Box also counts inactive and ignored ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace eng;

namespace {
// Boxes are read in the group's local space, with the group's bottom-left at (0, 0): the
// group is 1000×400 and pivoted at its bottom-left on the canvas origin, at reference scale.
struct LayoutFixture : ::testing::Test {
  gs::test::UiWorld ui;
  RectTransform* group = nullptr;
  std::vector<RectTransform*> kids;

  template <class G>
  G* MakeGroup(std::vector<Vec2> child_sizes, Vec2 group_size = {1000, 400}) {
    group = ui.Box("Group", nullptr, Vec2(0), Vec2(0), Vec2(0), group_size);
    G* g = group->gameObject()->AddComponent<G>();
    // Children start centred in the group, so one that the group does not place shows up there: a
    // 100×100 child in a 1000×400 group stays at (450, 150).
    for (size_t i = 0; i < child_sizes.size(); ++i)
      kids.push_back(ui.Box("c" + std::to_string(i), group->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0),
                            child_sizes[i]));
    return g;
  }
  // x, y of the bottom-left corner and size, reference units (= pixels here).
  Vec4 Box(size_t i) {
    ui.world.Frames(1);
    return kids[i]->GetScreenRect();
  }
};

void ExpectBox(Vec4 got, Vec4 want, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-2f) << what << " component " << i;
}
}  // namespace

using LayoutGroups = LayoutFixture;

TEST_F(LayoutGroups, HorizontalRowByAlignmentPaddingAndSpacing) {
  struct Case {
    TextAnchor align;
    float x0;  // left edge of the first child
    float y0;  // bottom edge of the 100-high child
  };
  // Children 100×100 and 200×50, spacing 10, padding left 20 right 30 top 40 bottom 60:
  // content 310 wide in 950; inner height 300 starting 40 below the top (y 360).
  const std::vector<Case> cases{
      {TextAnchor::UpperLeft, 20, 260},
      {TextAnchor::UpperCenter, 20 + 320, 260},
      {TextAnchor::MiddleRight, 20 + 640, 160},
      {TextAnchor::LowerLeft, 20, 60},
  };
  auto* g = MakeGroup<HorizontalLayoutGroup>({{100, 100}, {200, 50}});
  // Without forced expansion the row keeps its own width, 100 + 10 + 200 = 310, and alignment
  // shares out the remaining 640: nothing goes to the left for UpperLeft, 320 for UpperCenter, all
  // of it for MiddleRight.
  g->SetChildForceExpand(false, false);
  g->SetSpacing(10);
  g->SetPadding({20, 30, 40, 60});
  for (const Case& c : cases) {
    g->SetChildAlignment(c.align);
    const std::string what = "alignment " + std::to_string(static_cast<int>(c.align));
    ExpectBox(Box(0), {c.x0, c.y0, 100, 100}, what);
    // The second child follows after the spacing; vertically aligned by its own height.
    const float crossOffset = (100 - 50) * AnchorAlongYFromTop(c.align);
    // For MiddleRight the offset is 50 × 0.5 = 25, so this child sits at 160 + 50 - 25 = 185,
    // centred in the inner height from 60 to 360.
    ExpectBox(Box(1), {c.x0 + 110, c.y0 + 50 - crossOffset, 200, 50}, what);
  }
}

TEST_F(LayoutGroups, ControlledChildrenShareTheRowByPreferredAndFlexibleSizes) {
  auto* g = MakeGroup<HorizontalLayoutGroup>({{10, 10}, {10, 10}, {10, 10}});
  g->SetChildControlSize(true, true);
  // Expansion is off for the width, so only the child with a flexible size grows, to 790. It is on
  // for the height, so children end 400 high without a preferred height.
  g->SetChildForceExpand(false, true);
  kids[0]->gameObject()->AddComponent<LayoutElement>()->SetPreferredSize(100, -1);
  auto* flex = kids[1]->gameObject()->AddComponent<LayoutElement>();
  flex->SetPreferredSize(100, -1);
  flex->SetFlexibleSize(1, -1);
  auto* label = kids[2]->gameObject()->AddComponent<Text>();
  label->SetText("1234");  // estimated 0.55 em per character: 4 × 0.55 × 50 = 110 wide
  label->SetFontSize(50);
  ExpectBox(Box(0), {0, 0, 100, 400}, "fixed");
  ExpectBox(Box(1), {100, 0, 1000 - 100 - 110, 400}, "flexible takes the rest");
  ExpectBox(Box(2), {890, 0, 110, 400}, "text sized by its measure");
}

TEST_F(LayoutGroups, VerticalColumnSkipsInactiveAndIgnoredChildren) {
  auto* g = MakeGroup<VerticalLayoutGroup>({{300, 50}, {300, 70}, {300, 90}, {300, 20}}, {1000, 1000});
  g->SetChildForceExpand(false, false);
  g->SetSpacing(5);
  g->SetChildAlignment(TextAnchor::UpperCenter);
  // Neither skipped child leaves a gap or an extra spacing: the first child's bottom is at 1000 -
  // 50 = 950, and the third lies at 950 - 5 - 90 = 855.
  kids[1]->gameObject()->SetActive(false);
  kids[3]->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  ExpectBox(Box(0), {350, 950, 300, 50}, "first");
  ExpectBox(Box(2), {350, 855, 300, 90}, "third follows the first");
  ExpectBox(Box(3), {350, 490, 300, 20}, "ignored child stays at its own anchor");
}

TEST_F(LayoutGroups, ADisabledGroupLeavesChildrenWhereTheyAre) {
  auto* g = MakeGroup<HorizontalLayoutGroup>({{100, 100}, {100, 100}});
  g->SetChildForceExpand(false, false);
  // This read must come before the group is disabled, because it runs the frame that lays out the
  // first two children.
  ExpectBox(Box(1), {100, 300, 100, 100}, "laid out");
  g->SetEnabled(false);
  kids.push_back(ui.Box("late", group->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100)));
  ExpectBox(Box(1), {100, 300, 100, 100}, "kept");
  ExpectBox(Box(2), {450, 150, 100, 100}, "new child not laid out");
  g->SetEnabled(true);
  ExpectBox(Box(2), {200, 300, 100, 100}, "laid out again");
}

TEST_F(LayoutGroups, GridFillsFromTheStartCorner) {
  struct Case {
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    std::vector<Vec2> cells;  // bottom-left of each child's cell for 5 children
  };
  // 3 columns fit: cells 300×100 with spacing 20 in 1000 wide; rows 100 high with 20 spacing.
  const std::vector<Case> cases{
      {GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       {{0, 300}, {320, 300}, {640, 300}, {0, 180}, {320, 180}}},
      {GridLayoutGroup::Corner::LowerRight,
       GridLayoutGroup::Axis::Horizontal,
       {{640, 180}, {320, 180}, {0, 180}, {640, 300}, {320, 300}}},
      {GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Vertical,
       {{0, 300}, {0, 180}, {0, 60}, {320, 300}, {320, 180}}},
  };
  auto* g = MakeGroup<GridLayoutGroup>({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
  g->SetCellSize({300, 100});
  g->SetSpacing({20, 20});
  for (const Case& c : cases) {
    // The corner changes the filling order, not the place of the block: two rows stay at the top,
    // so LowerRight starts at y 180, not 0. On the vertical axis three rows fit, 3 × 100 + 2 × 20
    // = 340, and the fourth child opens a new column.
    g->SetStartCorner(c.corner);
    g->SetStartAxis(c.axis);
    for (size_t i = 0; i < c.cells.size(); ++i)
      ExpectBox(Box(i), {c.cells[i].x, c.cells[i].y, 300, 100},
                "corner " + std::to_string(static_cast<int>(c.corner)) + " child " + std::to_string(i));
  }
}

TEST_F(LayoutGroups, GridWithFixedColumnsCentresItsBlock) {
  auto* g = MakeGroup<GridLayoutGroup>({{1, 1}, {1, 1}, {1, 1}});
  g->SetCellSize({100, 100});
  // Ten cells would fit the width, but the constraint wraps after two, so the third child starts a
  // second row below the first.
  g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
  g->SetChildAlignment(TextAnchor::MiddleCenter);
  // Block 200×200 centred in 1000×400.
  ExpectBox(Box(0), {400, 200, 100, 100}, "first");
  ExpectBox(Box(2), {400, 100, 100, 100}, "second row");
  EXPECT_NEAR(g->CalcSize(1).preferred, 200, 1e-3f);
}
