// The board's state: reading it back from the save (also damaged saves), forced placement,
// cell unlocks and the rebuild after a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/GameEvents.h"
#include "tests/game/roster/RosterTestSupport.h"

namespace gs::test {
namespace {

// One damaged or valid save and the text the board must write back. Entries have the form
// team:cell, and the rewritten key lists them in the board's cell order rather than the saved
// order, so "102:104,101:103," comes back as "101:103,102:104,".
struct ReadCase {
  const char* name;
  const char* saved;
  const char* expected;  // the key as written again after reading
};

class GridRead : public RosterTest, public ::testing::WithParamInterface<ReadCase> {};

// The check goes through the rewritten key: building the board reads the saved text, places what
// it can and saves the result, so a wrong placement shows up as different text.
TEST_P(GridRead, KeepsEveryTeamItCanPlace) {
  Save("Account.RobotTeamGrid", GetParam().saved);
  BuildBoard();
  EXPECT_EQ(SavedGrid(), GetParam().expected);
  // Every team on the board is listed by the catalogue, and nothing else is.
  teams().ClearNullTeamInBattle();
  // The default board has nine open cells and GetEmptyGrid counts the open ones without a team.
  // For two placed teams it returns 7, so the list must hold 9 - 7 = 2 entries.
  EXPECT_EQ(teams().mTeamInBattleList.size(), static_cast<size_t>(9 - grid().GetEmptyGrid()));
}

// Entries whose own cell is usable are seated before the homeless ones. In "103:707,101:103," cell
// 707 is locked, yet team 101 keeps cell 103 and team 103 takes the next free one, 104. When two
// different teams claim 104, the first entry keeps it and the second moves to 103. An exact repeat
// of team and cell counts as one team, while an id without a template is dropped and its cell
// stays empty.
INSTANTIATE_TEST_SUITE_P(
    Save, GridRead,
    ::testing::Values(ReadCase{"TwoTeams", "101:103,102:104,", "101:103,102:104,"},
                      ReadCase{"WrittenInListOrder", "102:104,101:103,", "101:103,102:104,"},
                      ReadCase{"NoTemplateLeavesTheCellEmpty", "999:103,101:104,", "101:104,"},
                      ReadCase{"EmptyText", "", ""}, ReadCase{"MissingLastSeparator", "101:104", "101:104,"},
                      ReadCase{"DamagedTeamIdSkipped", "abc:103,101:104,", "101:104,"},
                      ReadCase{"JunkPiecesSkipped", "junk,,101:104,;", "101:104,"},
                      ReadCase{"UnknownCellMovesToAFreeOne", "101:999,102:104,", "101:103,102:104,"},
                      ReadCase{"DamagedCellMovesToAFreeOne", "101:1x4,", "101:103,"},
                      ReadCase{"LockedCellMovesToAFreeOne", "103:707,101:103,", "101:103,103:104,"},
                      ReadCase{"TakenCellMovesToAFreeOne", "101:104,102:104,", "102:103,101:104,"},
                      ReadCase{"RepeatedEntryCountsOnce", "101:104,101:104,", "101:104,"},
                      ReadCase{"SpacesAreTolerated", " 101 : 104 ,", "101:104,"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Team 102 waits for a free cell because 707 is locked, and the other nine fill every open one.
// The rewritten key therefore no longer contains it.
TEST_F(RosterTest, ATeamWithoutRoomIsLoggedAndDropped) {
  // Ten teams for nine cells: the one whose cell is locked finds no room.
  Save("Account.RobotTeamGrid",
       "101:103,101:104,101:105,101:203,101:204,101:205,101:303,101:304,101:305,102:707,");
  BuildBoard();
  EXPECT_EQ(SavedGrid(), "101:103,101:104,101:105,101:203,101:204,101:205,101:303,101:304,101:305,");
}

// An absent key is not the same as an empty one: the board stays empty, and building it must not
// create the key.
TEST_F(RosterTest, AMissingKeyKeepsTheBoardAndWritesNothing) {
  // Taken before the board is built, so that only writes caused by the build can change the count.
  const uint64_t writes = store->lastSaveStatus().mWrites;
  BuildBoard();
  EXPECT_EQ(grid().GetEmptyGrid(), 9);
  EXPECT_EQ(store->lastSaveStatus().mWrites, writes);
  EXPECT_EQ(store->getDataItemDeep("Account.RobotTeamGrid"), nullptr);
}

// A single unknown id loses its entry when the key is rewritten, but with no templates at all
// every id would look unknown. The saved text has to survive that, or one start with missing
// content would wipe the player's board.
TEST_F(RosterTest, WithoutACatalogueTheSaveIsLeftAlone) {
  Save("Account.RobotTeamGrid", "101:104,");
  roster = content::BuildRoster();
  // The roster is assembled here by hand so that the template list is already empty when the next
  // frame runs.
  roster.mTeams->mTeamTemplateList.clear();  // content without team templates
  world.Frames(1);
  EXPECT_EQ(grid().GetEmptyGrid(), 9);
  EXPECT_EQ(store->getDataItemDeep("Account.RobotTeamGrid")->mValue, "101:104,");
}

// The expected cells are in saved order, not sorted: 102 stays last in the ten-cell case because
// it was opened last.
struct UnlockCase {
  const char* name;
  const char* saved;
  std::vector<int> expected;
};

class GridUnlockRead : public RosterTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(GridUnlockRead, KeepsEveryGoodCell) {
  Save("Account.UnLockGrid", GetParam().saved);
  BuildBoard();
  EXPECT_EQ(grid().mUnLockGrid, GetParam().expected);
  for (const auto& ref : grid().mGridList) {
    const RobotGrid* g = ref.Get();
    // The list, the flag and the colour of a cell must agree. With "103,104,x,105" saved, cell 203
    // has to be locked although it belongs to the default nine.
    const bool listed = std::find(GetParam().expected.begin(), GetParam().expected.end(), g->mGridID) !=
                        GetParam().expected.end();
    EXPECT_EQ(g->mIsUnlock, listed) << g->mGridID;
    EXPECT_EQ(g->mUI->color(), listed ? grid().mGridUnLockColor : grid().mGridLockColor) << g->mGridID;
  }
}

// Rows 1 to 3, columns 3 to 5, with a cell id being row * 100 + column. These cells are open when
// the save yields no usable id.
const std::vector<int> kFirstNine{103, 104, 105, 203, 204, 205, 303, 304, 305};
// One good id is enough to switch off the fallback: "103,103,104" opens two cells, not nine. Only
// text without a single good id, or empty text, gives the default set.
INSTANTIATE_TEST_SUITE_P(
    Save, GridUnlockRead,
    ::testing::Values(UnlockCase{"Ten",
                                 "103,104,105,203,204,205,303,304,305,102",
                                 {103, 104, 105, 203, 204, 205, 303, 304, 305, 102}},
                      UnlockCase{"DamagedEntrySkipped", "103,104,x,105", {103, 104, 105}},
                      UnlockCase{"RepeatsDropped", "103,103,104", {103, 104}},
                      UnlockCase{"NothingGoodKeepsTheFirstNine", "garbage", kFirstNine},
                      UnlockCase{"EmptyKeepsTheFirstNine", "", kFirstNine}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

// Each call opens the next cell of the configured order that is still locked and appends it to the
// list, here 102 and then 106.
TEST_F(RosterTest, UnlockingACellFollowsTheConfiguredOrderAndSaves) {
  gridEvents.mStandaMsg = "level:1;count:1;time:0";
  BuildBoard();
  // Opening the default cells writes nothing; the first unlock saves the whole list, defaults
  // included.
  EXPECT_EQ(SavedKey("UnLockGrid"), "<absent>");
  grid().UnLockAGrid("Buy");
  grid().UnLockAGrid("Buy");
  EXPECT_EQ(SavedKey("UnLockGrid"), "103,104,105,203,204,205,303,304,305,102,106");
  EXPECT_TRUE(grid().FindGrid(106)->mIsUnlock);
  EXPECT_EQ(gridEvents.Calls("log "),
            (std::vector<std::string>{"log UnLockGrid|level:1;count:1;time:0;Where:Buy",
                                      "log UnLockGrid|level:1;count:1;time:0;Where:Buy"}));
  // Both cells of this order are already open, so the third call has nothing left to open. The
  // list stays at 9 + 2 = 11 and the log at two entries.
  config->mUnitUnLockOrder = {102, 106};
  grid().UnLockAGrid("Buy");  // order exhausted: nothing, no telemetry
  EXPECT_EQ(gridEvents.Calls("log ").size(), 2u);
  EXPECT_EQ(grid().mUnLockGrid.size(), 11u);
}

// Forced placement on a board of the first nine cells.
struct ForceCase {
  const char* name;
  const char* saved;
  // Cells that may still be opened. An empty order leaves replacing a team as the last way to find
  // room on a full board.
  std::vector<int> unlock_order;
  int team;
  const char* expected;
  bool placed;
};

class ForcedPlacement : public RosterTest, public ::testing::WithParamInterface<ForceCase> {};

// The saved text is compared for refused placements too, since a refusal must leave every team
// where it was.
TEST_P(ForcedPlacement, FindsRoomOrReplacesALowerTeam) {
  const ForceCase& c = GetParam();
  config->mUnitUnLockOrder = c.unlock_order;
  Save("Account.RobotTeamGrid", c.saved);
  BuildBoard();
  RobotTeam* team = grid().AddRobotTeamToGridFroce(c.team);
  EXPECT_EQ(team != nullptr, c.placed);
  if (team) {
    EXPECT_EQ(team->mTeamID, c.team);
  }
  EXPECT_EQ(SavedGrid(), c.expected);
}

// A team id is kind * 100 + level, so this board holds levels 1, 2 and 3 of each of three kinds.
constexpr const char* kFull = "101:103,102:104,103:105,201:203,202:204,203:205,301:303,302:304,303:305,";
// All teams of kind 3 are at level 5 here, so a 304 finds no lower team of its own kind and has to
// look at the others.
constexpr const char* kFullNoLowSpear =
    "101:103,102:104,103:105,201:203,202:204,203:205,305:303,305:304,305:305,";
// The lowest level here is 4. An arriving 304 meets 204 at the same level, and equal is not lower,
// so nothing gives way.
constexpr const char* kFullHigh = "105:103,105:104,105:105,204:203,204:204,204:205,305:303,305:304,305:305,";
// A free open cell comes first: 305 goes to 104 although 102 could be unlocked. On a full board
// the own kind comes before board order, so 305 replaces 301 on cell 303 and not the 101 that
// stands earlier.
INSTANTIATE_TEST_SUITE_P(
    Board, ForcedPlacement,
    ::testing::Values(ForceCase{"FreeCell", "101:103,", {102}, 305, "101:103,305:104,", true},
                      ForceCase{"ReplacesFirstLowerOfItsKind",
                                kFull,
                                {},
                                305,
                                "101:103,102:104,103:105,201:203,202:204,203:205,305:303,302:304,303:305,",
                                true},
                      ForceCase{"ElseFirstLowerOfAnyKind",
                                kFullNoLowSpear,
                                {},
                                304,
                                "304:103,102:104,103:105,201:203,202:204,203:205,305:303,305:304,305:305,",
                                true},
                      ForceCase{"NothingLowerHandsNothingOut", kFullHigh, {}, 304, kFullHigh, false}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

// Unlocking comes before replacing: all nine teams stay, and the new one stands on 102, which the
// text lists first. The board counts as full once its open cells are taken, even though locked
// ones remain.
TEST_F(RosterTest, ForcingOntoAFullBoardUnlocksTheNextCell) {
  config->mUnitUnLockOrder = {102, 106};
  Save("Account.RobotTeamGrid", kFull);
  BuildBoard();
  ASSERT_TRUE(grid().IsGridFull());
  ASSERT_NE(grid().AddRobotTeamToGridFroce(305), nullptr);
  EXPECT_EQ(SavedGrid(), "305:102,101:103,102:104,103:105,201:203,202:204,203:205,301:303,302:304,303:305,");
  EXPECT_EQ(SavedKey("UnLockGrid"), "103,104,105,203,204,205,303,304,305,102");
}

// The ordinary draw and the ordinary placement neither unlock nor replace. The list size is
// compared as well, so that a refused call cannot leave a team registered without a cell.
TEST_F(RosterTest, AFullBoardDrawsNothing) {
  Save("Account.RobotTeamGrid", kFull);
  BuildBoard();
  const size_t listed = teams().mTeamInBattleList.size();
  EXPECT_EQ(grid().GetARobotTeam(), nullptr);
  EXPECT_EQ(grid().AddRobotTeamToGrid(101), nullptr);
  EXPECT_EQ(teams().mTeamInBattleList.size(), listed);
}

// No template exists for 205. That has to be found out before a cell is opened or a team removed,
// which is why 102 is offered for unlocking and must still be locked afterwards. The last change,
// to the valid id 102, shows that the same call does replace a team.
TEST_F(RosterTest, AnIdWithoutATemplateNeverCostsATeam) {
  config->mUnitUnLockOrder = {102};
  Save("Account.RobotTeamGrid", kFull);
  BuildBoard();
  EXPECT_EQ(grid().ChangeARobotTeam(grid().FindGrid(204)->team(), 205), nullptr);
  EXPECT_EQ(grid().AddRobotTeamToGridFroce(205), nullptr);
  EXPECT_EQ(SavedGrid(), kFull);
  EXPECT_FALSE(grid().FindGrid(102)->mIsUnlock);
  RobotTeam* up = grid().ChangeARobotTeam(grid().FindGrid(103)->team(), 102);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(SavedGrid(), "102:103,102:104,103:105,201:203,202:204,203:205,301:303,302:304,303:305,");
}

// The first drag merges two 101 into 102 on cell 105; the second moves 301 onto the bought cell
// 102. The restart therefore depends on both keys, because 102 is not among the default cells.
TEST_F(RosterTest, TheBoardComesBackAfterARestart) {
  Save("Account.RobotTeamGrid", "101:104,101:105,301:203,");
  Save("Account.UnLockGrid", "103,104,105,203,204,205,303,304,305,102");
  BuildBoard();
  DragCell(104, 105);
  DragCell(203, 102);
  ASSERT_EQ(SavedGrid(), "301:102,102:105,");

  // A new run: a fresh store read from the file, a fresh stage.
  for (eng::GameObject* go : {roster.mTeams->gameObject(), roster.mUnits->gameObject(),
                              roster.mGrid->gameObject(), roster.mOverlay->gameObject(), store->gameObject()})
    eng::Destroy(go);
  // Destruction takes effect with the frame, and the old manager must be gone before a new board
  // is built.
  world.Frames(1);
  ASSERT_EQ(RobotGridManager::mInstance, nullptr);
  store = eng::GameObject::Create("DataManager")->AddComponent<DataManager>();
  store->LoadDataItem("Account", "Account.dat");
  BuildBoard();
  EXPECT_EQ(TeamIdOn(102), 301);
  EXPECT_EQ(TeamIdOn(105), 102);
  // Ten open cells less two teams. A lost unlock list would give a different count.
  EXPECT_EQ(grid().GetEmptyGrid(), 8);
  EXPECT_EQ(grid().GetRobotTeamGridString(), "301:102,102:105,");
}

TEST_F(RosterTest, RebuildingTwiceDoesNotDuplicateTeams) {
  Save("Account.RobotTeamGrid", "101:104,102:105,");
  BuildBoard();
  // The board already holds both teams at this point, so reading the save again must replace them
  // rather than add two more.
  grid().RebuildFromSave();
  world.Frames(1);
  teams().ClearNullTeamInBattle();
  EXPECT_EQ(teams().mTeamInBattleList.size(), 2u);
  EXPECT_EQ(SavedGrid(), "101:104,102:105,");
}

// Releasing empties the cells but must not save that empty board, because the rebuild takes its
// teams from the same key.
TEST_F(RosterTest, BattleReleaseThenRebuildRestoresTheBoard) {
  Save("Account.RobotTeamGrid", "101:104,102:105,");
  BuildBoard();
  teams().ReleaseBattle();
  grid().ReleaseBattle();
  world.Frames(1);
  EXPECT_EQ(grid().GetEmptyGrid(), 9);
  GameBattleEvents().RebuildPlayerSide();  // what the battle build asks for
  EXPECT_EQ(TeamIdOn(104), 101);
  EXPECT_EQ(TeamIdOn(105), 102);
  EXPECT_EQ(teams().mTeamInBattleList.size(), 2u);
}

}  // namespace
}  // namespace gs::test
