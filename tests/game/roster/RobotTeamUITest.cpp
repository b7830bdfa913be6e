// The drag overlay: stars per level, verdict icons, star triggers, placement and the timed hide.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/roster/RosterTestSupport.h"

namespace gs::test {
namespace {

// Drives the drag overlay of a built roster board, first through direct calls and then through
// injected pointer events, and reads back sprites, animator triggers, position and visibility.
// OverlayStars translates expected slot codes into the overlay's own sprites, while OverlayMerge
// looks at triggers alone. BuildBoard has to run first, because the overlay under test comes from
// the roster it builds. Pointer events need at least one frame before their effect can be read.
enum Star { N, E, R };  // filled, empty, red

struct StarCase {
  int level;
  std::vector<Star> slots;
  // Compared with both "Red" and "Normal", so an empty string demands that neither trigger is set.
  const char* trigger0;  // "" for none
  const char* trigger1;
};

class OverlayStars : public RosterTest, public ::testing::WithParamInterface<StarCase> {
 protected:
  void SetUp() override { BuildBoard(); }
  RobotTeamUI& ui() { return *roster.mOverlay; }
  // A red star has no sprite of its own: it shares mUpgradeSprite with the merge verdict of the
  // move icon.
  const UiSprite& Sprite(Star s) {
    return s == N ? ui().mStarNormal : s == E ? ui().mStarEmpty : ui().mUpgradeSprite;
  }
};

TEST_P(OverlayStars, ShowTheLevel) {
  const StarCase& c = GetParam();
  ui().UpdateUI(content::CellPosition(104), c.level);
  // Has to stop the test on failure, since the loop below indexes five slots.
  ASSERT_EQ(ui().mStarIcon.size(), 5u);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(Sprite(c.slots[i]).IsShownBy(ui().mStarIcon[i].Get())) << "slot " << i;
  for (int i = 0; i < 2; ++i) {
    const std::string want = i == 0 ? c.trigger0 : c.trigger1;
    for (const char* t : {"Red", "Normal"})
      EXPECT_EQ(ui().mStarAnimator[static_cast<size_t>(i)]->IsTriggerSet(t), want == t)
          << "animator " << i << " " << t;
  }
  EXPECT_TRUE(ui().isShowing());
}

// Up to level 5 the level is the number of filled slots. Above it, level minus 5 slots turn red
// from the left: 7 gives two red and three filled.
INSTANTIATE_TEST_SUITE_P(Overlay, OverlayStars,
                         ::testing::Values(StarCase{1, {N, E, E, E, E}, "", ""},
                                           StarCase{3, {N, N, N, E, E}, "", ""},
                                           StarCase{5, {N, N, N, N, N}, "", ""},
                                           StarCase{6, {R, N, N, N, N}, "Red", "Normal"},
                                           StarCase{7, {R, R, N, N, N}, "Red", "Red"}));

struct MergeStarCase {
  int level;
  size_t animator;
  const char* trigger;
};

class OverlayMerge : public RosterTest, public ::testing::WithParamInterface<MergeStarCase> {};

TEST_P(OverlayMerge, PlaysTheStarReached) {
  BuildBoard();
  RobotTeamUI& ui = *roster.mOverlay;
  ui.MergeTeam(content::CellPosition(104), GetParam().level);
  // Visits every animator with both names, so a trigger on a neighbouring star or of the wrong
  // colour fails too.
  for (size_t i = 0; i < ui.mStarAnimator.size(); ++i)
    for (const char* t : {"Upgrade", "Upgrade_Red"})
      EXPECT_EQ(ui.mStarAnimator[i]->IsTriggerSet(t),
                i == GetParam().animator && std::string(t) == GetParam().trigger)
          << "animator " << i << " " << t;
}

// The animator index is level minus 1 for ordinary stars (4 gives 3) and starts again from 0 for
// red ones (6 gives 0, 7 gives 1).
INSTANTIATE_TEST_SUITE_P(Overlay, OverlayMerge,
                         ::testing::Values(MergeStarCase{2, 1, "Upgrade"}, MergeStarCase{4, 3, "Upgrade"},
                                           MergeStarCase{6, 0, "Upgrade_Red"},
                                           MergeStarCase{7, 1, "Upgrade_Red"}));

TEST_F(RosterTest, OverlayShowsTheVerdictAboveTheTeam) {
  // Saved before the board is built, because the first frame rebuilds from it. Two teams 101 and
  // one 102 provide a merge partner, a mismatch and, at 205, an empty cell.
  Save("Account.RobotTeamGrid", "101:104,101:105,102:204,");
  BuildBoard();
  RobotTeamUI& ui = *roster.mOverlay;
  eng::InputInjector::PointerDown(CellPixel(104));
  world.Frames(1);
  EXPECT_EQ(ui.mTeamIcon->picture(), "icon_101");
  EXPECT_TRUE(ui.mOKSprite.IsShownBy(ui.mMoveOKIcon.Get()));
  // Above the cell by 0.15 of the screen height.
  const eng::Vec3 at = camera->WorldToScreenPoint(content::CellPosition(104));
  const eng::Vec3 placed = ui.mRect->transform()->position();
  EXPECT_NEAR(placed.x, at.x, 0.5f);
  EXPECT_NEAR(placed.y, at.y + 0.15f * static_cast<float>(eng::Screen::height()), 0.5f);

  eng::InputInjector::PointerMove(CellPixel(105));
  world.Frames(1);
  EXPECT_TRUE(ui.mUpgradeSprite.IsShownBy(ui.mMoveOKIcon.Get()));
  // Cell 204 holds a 102, which cannot merge with the dragged 101.
  eng::InputInjector::PointerMove(CellPixel(204));
  world.Frames(1);
  EXPECT_TRUE(ui.mErrorSprite.IsShownBy(ui.mMoveOKIcon.Get()));
  eng::InputInjector::PointerMove(CellPixel(205));
  world.Frames(1);
  EXPECT_TRUE(ui.mOKSprite.IsShownBy(ui.mMoveOKIcon.Get()));
  eng::InputInjector::PointerUp(CellPixel(205));
  world.Frames(1);
  // The release alone does not hide the overlay; it is still up a frame later and gone after
  // another 0.4 seconds.
  EXPECT_TRUE(ui.isShowing());
  world.Seconds(0.4);
  EXPECT_FALSE(ui.isShowing());
}

TEST_F(RosterTest, DraggingAgainSoonAfterADropKeepsTheOverlayUp) {
  Save("Account.RobotTeamGrid", "101:104,");
  BuildBoard();
  RobotTeamUI& ui = *roster.mOverlay;
  DragCell(104, 105);
  // Short enough that the new press comes before the overlay would be gone.
  world.Seconds(0.1);
  eng::InputInjector::PointerDown(CellPixel(105));
  world.Seconds(0.5);  // held on its cell well past the first drop's hide
  EXPECT_TRUE(ui.isShowing());
  // Releasing on the starting cell must still hide the overlay, so the new press only replaces the
  // old hide and does not cancel hiding for good.
  eng::InputInjector::PointerUp(CellPixel(105));
  world.Seconds(0.5);
  EXPECT_FALSE(ui.isShowing());
}

}  // namespace
}  // namespace gs::test
