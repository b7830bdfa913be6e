// The board driven by injected pointer input, as a player (or the bot) drives it; every case is
// checked against the grid text in the account file.
#include <gtest/gtest.h>

#include "engine/core/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/roster/RosterTestSupport.h"

namespace gs::test {
namespace {

// Zero cannot clash with a cell, since cell ids start at 101.
constexpr int kOffBoard = 0;  // a point on the enemy's half of the field, far from every cell

struct GestureCase {
  const char* name;
  const char* saved;
  int from;
  std::vector<int> over;  // cells (or kOffBoard) the pointer is held over, the last one is released on
  const char* expected;
};

class GridGesture : public RosterTest, public ::testing::WithParamInterface<GestureCase> {
 protected:
  // Turns a case's cell number into the pixel the pointer is sent to; every number except
  // kOffBoard goes through CellPixel.
  eng::Vec2 Point(int cell) const { return cell == kOffBoard ? eng::Vec2(270, 930) : CellPixel(cell); }
};

// Presses on the first cell, passes over each listed point and releases on the last. The account
// text and the text built from the live board must both match, and no cell may stay selected,
// whether or not the gesture changed anything.
TEST_P(GridGesture, SavesTheBoardItLeaves) {
  const GestureCase& c = GetParam();
  Save("Account.RobotTeamGrid", c.saved);
  BuildBoard();
  std::vector<eng::Vec2> path;
  for (int cell : c.over) path.push_back(Point(cell));
  Drag(CellPixel(c.from), path);
  EXPECT_EQ(SavedGrid(), c.expected);
  EXPECT_EQ(grid().GetRobotTeamGridString(), c.expected);
  EXPECT_EQ(grid().mCurrentSelectedGrid.Get(), nullptr);
}

// Only the release decides the outcome: a team dragged across an occupied 105 and on to 205 leaves
// the team on 105 alone. Equal ids merge into id + 1 on the target cell, so two 203 become 204.
// Where no next id exists, as with 107 or 204, the two teams remain and the text looks unchanged.
// A release off the board or over a locked cell falls back to the last open cell the pointer
// crossed, or to the home cell if there was none.
INSTANTIATE_TEST_SUITE_P(
    Board, GridGesture,
    ::testing::Values(
        GestureCase{"MoveToEmptyCell", "101:104,", 104, {105}, "101:105,"},
        GestureCase{"SwapDifferentIds", "101:104,201:105,", 104, {105}, "201:104,101:105,"},
        GestureCase{"MergeEqualIds", "203:104,203:105,", 104, {105}, "204:105,"},
        GestureCase{"MergeOfTheSixStarsMakesSeven", "106:104,106:203,", 203, {104}, "107:104,"},
        GestureCase{"EqualIdsAtTheLimitSwap", "107:104,107:105,", 104, {105}, "107:104,107:105,"},
        GestureCase{"NothingToMergeIntoChangesNothing", "204:104,204:105,", 104, {105}, "204:104,204:105,"},
        GestureCase{"ReleaseOffBoardLandsOnLastCell", "101:104,", 104, {205, kOffBoard}, "101:205,"},
        GestureCase{"ReleaseOverLockedCellLandsOnLastCell", "101:104,", 104, {205, 206}, "101:205,"},
        GestureCase{"NeverLeftHomeStaysHome", "101:104,", 104, {kOffBoard}, "101:104,"},
        GestureCase{"PressOnEmptyCellPicksNothing", "101:104,", 105, {104, 205}, "101:104,"},
        GestureCase{"PressOnLockedCellPicksNothing", "101:104,", 206, {205}, "101:104,"},
        GestureCase{"DragOverATeamThenAwayMovesToTheEmptyOne",
                    "101:104,201:105,",
                    104,
                    {105, 205},
                    "201:105,101:205,"}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

// The done-test of the board: one drag merges two equal teams and the account file holds the
// merged team on the target cell.
TEST_F(RosterTest, DraggingATeamOntoAnEqualTeamSavesTheMergedTeam) {
  Save("Account.RobotTeamGrid", "101:104,101:105,");
  BuildBoard();
  // These handles read as null once their team is destroyed, which lets the test look at both old
  // teams after the merge. Raw pointers would dangle there.
  const eng::Ref<RobotTeam> dragged(grid().FindGrid(104)->team());
  const eng::Ref<RobotTeam> target(grid().FindGrid(105)->team());
  DragCell(104, 105);

  EXPECT_EQ(SavedGrid(), "102:105,");
  RobotTeam* merged = grid().FindGrid(105)->team();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->mTeamID, 102);
  EXPECT_TRUE(merged->mAnimator->IsTriggerSet("ShowUp"));
  EXPECT_FALSE(merged->mIsGetOrFuse);  // the merge sound, not the reward landing
  EXPECT_TRUE(grid().FindGrid(104)->IsEmpty());
  // The merged team is a new object: neither the dragged team nor the one on the target cell
  // survives.
  EXPECT_EQ(dragged.Get(), nullptr);
  EXPECT_EQ(target.Get(), nullptr);
  // Nothing is cleared by hand before this count, so the merge itself has to leave the list
  // without entries for the two old teams.
  ASSERT_EQ(teams().mTeamInBattleList.size(), 1u);
  EXPECT_EQ(teams().mTeamInBattleList[0].Get(), merged);
  // The overlay shows the level reached and hides itself a second later.
  ASSERT_NE(roster.mOverlay, nullptr);
  EXPECT_TRUE(roster.mOverlay->isShowing());
  // Slightly more than the one second the overlay stays up, so the check does not fall on the
  // boundary.
  world.Seconds(1.1);
  EXPECT_FALSE(roster.mOverlay->isShowing());
}

// The pointer is driven step by step, with a frame after each event, because the states in between
// are what is checked here; the finished drags only show the result.
TEST_F(RosterTest, PickUpAndPutDownTriggerTheTeamAndFollowTheCells) {
  Save("Account.RobotTeamGrid", "101:104,");
  BuildBoard();
  RobotTeam* team = grid().FindGrid(104)->team();
  ASSERT_NE(team, nullptr);
  eng::InputInjector::PointerDown(CellPixel(104));
  world.Frames(1);
  EXPECT_TRUE(team->mAnimator->IsTriggerSet("Selected"));
  EXPECT_EQ(grid().mCurrentSelectedGrid.Get(), grid().FindGrid(104));
  EXPECT_EQ(grid().FindGrid(104)->mUI->color(), grid().mGridSelectedColor);
  eng::InputInjector::PointerMove(CellPixel(205));
  world.Frames(1);
  // The team stands over the hovered cell while held; the save does not change until release.
  EXPECT_FLOAT_EQ(team->transform()->position().x, content::CellPosition(205).x);
  EXPECT_FLOAT_EQ(team->transform()->position().z, content::CellPosition(205).z);
  EXPECT_EQ(grid().FindGrid(205)->mUI->color(), grid().mGridSelectedColor);
  // The highlight follows the pointer, so the home cell is back to its normal colour even though
  // the save still places the team there.
  EXPECT_EQ(grid().FindGrid(104)->mUI->color(), grid().mGridUnLockColor);
  EXPECT_EQ(SavedGrid(), "101:104,");
  eng::InputInjector::PointerUp(CellPixel(205));
  world.Frames(1);
  EXPECT_TRUE(team->mAnimator->IsTriggerSet("Idle"));
  EXPECT_EQ(SavedGrid(), "101:205,");
  EXPECT_EQ(grid().FindGrid(205)->mUI->color(), grid().mGridUnLockColor);
}

// The pointer kind is given on each of the three events so that the whole gesture is a touch. It
// also drags from a later cell to an earlier one, and the merged 302 still ends on the release
// cell.
TEST_F(RosterTest, TouchDrivesTheBoardLikeTheMouse) {
  Save("Account.RobotTeamGrid", "301:104,301:204,");
  BuildBoard();
  eng::InputInjector::PointerDown(CellPixel(204), eng::PointerKind::Touch);
  world.Frames(1);
  eng::InputInjector::PointerMove(CellPixel(104), eng::PointerKind::Touch);
  world.Frames(1);
  eng::InputInjector::PointerUp(CellPixel(104), eng::PointerKind::Touch);
  world.Frames(1);
  EXPECT_EQ(SavedGrid(), "302:104,");
}

// Putting a team back on its own cell changes nothing worth saving, so the write count must stand
// still, while the figure has to be exactly over its cell again.
TEST_F(RosterTest, ReturningHomeWritesNothing) {
  Save("Account.RobotTeamGrid", "101:104,");
  BuildBoard();
  const uint64_t writes = store->lastSaveStatus().mWrites;
  Drag(CellPixel(104), {CellPixel(104)});
  EXPECT_EQ(store->lastSaveStatus().mWrites, writes);
  EXPECT_FLOAT_EQ(grid().FindGrid(104)->team()->transform()->position().z, content::CellPosition(104).z);
}

TEST_F(RosterTest, FirstMergeEverSendsTheSynthesisEventOnce) {
  Save("Account.RobotTeamGrid", "101:103,101:104,101:105,101:203,");
  BuildBoard();
  // The event is tied to this stored flag, so the test needs it at 0 at the start. The first merge
  // sets it to 1, and the second must send nothing.
  EXPECT_EQ(eng::Prefs::GetInt("Synthesis"), 0);
  DragCell(103, 104);
  DragCell(105, 203);
  EXPECT_EQ(SavedGrid(), "102:104,102:203,");
  EXPECT_EQ(gridEvents.Calls("track"), std::vector<std::string>{"track Synthesis|"});
  EXPECT_EQ(eng::Prefs::GetInt("Synthesis"), 1);
}

TEST_F(RosterTest, PointerOverTheInterfaceNeverReachesTheBoard) {
  Save("Account.RobotTeamGrid", "101:104,");
  BuildBoard();
  eng::Canvas* canvas = eng::CreateCanvas("Panel");
  eng::RectTransform* blocker = eng::CreateUiObject("Blocker", canvas->transform());
  blocker->StretchToParent();
  // The image is invisible but still catches the pointer, and it covers the whole canvas, so both
  // cells of the drag lie beneath it.
  blocker->gameObject()->AddComponent<eng::Image>()->SetDrawsNothing(true);
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  world.Frames(1);
  DragCell(104, 105);
  EXPECT_EQ(SavedGrid(), "101:104,");
  EXPECT_EQ(grid().mCurrentSelectedGrid.Get(), nullptr);
}

// The same drag is made twice, and only the flag differs between the two. The second one
// succeeding shows that the block caused the first to fail and that the ignored gesture left
// nothing behind.
TEST_F(RosterTest, ModalPanelsHoldTheBoardStill) {
  Save("Account.RobotTeamGrid", "101:104,");
  gridEvents.mInputBlocked = true;
  BuildBoard();
  DragCell(104, 105);
  EXPECT_EQ(SavedGrid(), "101:104,");
  gridEvents.mInputBlocked = false;
  DragCell(104, 105);
  EXPECT_EQ(SavedGrid(), "101:105,");
}

TEST_F(RosterTest, AFunctionItemTakesATeamReleasedOverIt) {
  // The trash of the main panel: recycling destroys the team and saves the board.
  Save("Account.Level", "120");
  Save("Account.RobotTeamGrid", "101:104,102:105,");
  gridEvents.mRecycleCardLevel = 100;
  // Returning true means the handler has taken the team, and the board must not place it again.
  // Returning false leaves the release to the board. Here only points at y 900 or higher count as
  // the trash, which the release at 930 does.
  gridEvents.mReleaseOnUI = [&](RobotTeam* team, const eng::Vec3& at) {
    if (at.y < 900) return false;
    // The save follows the destruction within the same call, and the text written must already be
    // without team 101.
    eng::Destroy(team->gameObject());
    if (RobotGridManager* g = RobotGridManager::mInstance) g->SaveGridRobotTeam();
    return true;
  };
  BuildBoard();
  // The path crosses the free cell 205 first. Without the handler the team would land there, as in
  // the off-board gesture cases, so an empty 205 in the save shows that the handler had priority.
  Drag(CellPixel(104), {CellPixel(205), eng::Vec2(270, 930)});
  EXPECT_EQ(SavedGrid(), "102:105,");
  std::vector<std::string> calls;
  for (const auto& c : gridEvents.mCalls)
    if (c == "trash" || c == "no-trash" || c == "hide" || c.rfind("card ", 0) == 0) calls.push_back(c);
  // Must hold before the indexing below: with fewer than two entries, size() - 2 would wrap
  // around. Three entries also keep the first, the last but one and the last distinct.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "trash");
  EXPECT_EQ(calls[calls.size() - 2], "card 101");
  EXPECT_EQ(calls.back(), "hide");
}

}  // namespace
}  // namespace gs::test
