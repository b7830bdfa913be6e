/*
 * Checks how the builder turns a formation layout into a running battle: placeholders are replaced
 * by units, teams are announced and entered in the team manager's lists, and names that cannot be
 * found are counted and passed over. Most tests build from a player grid string and a formation
 * name, then read the builder's objects, the team lists and the recorded events. Some results come
 * only after a frame or a delay, so the tests advance the clock before they look.
 */
#include <gtest/gtest.h>

#include "content/prefabs/enemies/EnemyLayouts.h"
#include "engine/core/Resources.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamEnemy.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/support/RecordingEvents.h"

using namespace gs;

namespace {
// Members are destroyed in reverse order, so the event recorder goes before the world it listens
// to.
struct BattleBuilderTest : ::testing::Test {
  test::BattleWorld w;
  test::RecordingBattleEvents events;
};

// A layout of two teams: "U101" ×2 and an unknown placeholder name.
void RegisterOddLayout() {
  // The layout is made inside the registered function, so the renaming below is done afresh
  // whenever the layout is instantiated.
  eng::Resources::Register("Enemy/Test_Odd", [] {
    content::Formation f;
    f.mName = "Test_Odd";
    f.mTeams = {{101, -2, 10, 2}, {201, 2, 10, 1}};
    eng::GameObject* root = content::BuildEnemyLayout(f, content::Formations());
    // Index 1 is the second team, 201, whose only placeholder gets a name that no builder entry
    // has.
    auto* team = root->GetComponentsInChildren<RobotTeamEnemy>()[1];
    team->mRobotResourceObjList[0]->SetName("NoSuchUnit");
    return root;
  });
}
}  // namespace

TEST_F(BattleBuilderTest, PlaceholdersBecomeUnitsOfTheFirstMatchingTemplate) {
  ASSERT_TRUE(w.ready());
  RegisterOddLayout();
  BattleBuilder& b = w.builder();
  // A second entry of the same name never wins.
  b.mRobotEnemyList.insert(b.mRobotEnemyList.begin(), {"U101", "EnemyUnit/301"});
  b.mRobotEnemyList.push_back({"U101", "EnemyUnit/501"});
  w.Build("101:104,", "Test_Odd");
  EXPECT_EQ(b.skippedCount(), 1);  // the unknown name, logged and skipped
  auto teams = b.mEnemyObject->GetComponentsInChildren<RobotTeamEnemy>();
  ASSERT_EQ(teams.size(), 2u);
  ASSERT_EQ(teams[0]->mRobotList.size(), 2u);
  for (const auto& u : teams[0]->mRobotList) {
    EXPECT_EQ(u->gameObject()->name(), "U101");  // the placeholder's name, no suffix
    // The id comes from the template and not from the name: the entry put at the front maps U101
    // to 301, so the later entries for U101, 501 among them, are passed over.
    EXPECT_EQ(u->mUnitID, 301);
    EXPECT_EQ(u->mRobotTeam.Get(), teams[0]);
    EXPECT_EQ(u->mTarget.Get(), teams[0]->mMoveTarget.Get());
    EXPECT_EQ(u->gameObject()->layer(), eng::Layers::NameToLayer("AI"));
  }
  // Losing its only unit does not remove the team: it is still announced and still entered in the
  // enemy list, empty.
  EXPECT_TRUE(teams[1]->mRobotList.empty());
  EXPECT_EQ(events.Calls("BuildBattleFinish").size(), 2u);  // once per enemy team
  ASSERT_EQ(w.teams().mEnemyTeamInBattleList.size(), 2u);
  // The unit stands where its placeholder stood.
  const eng::Transform* p = teams[0]->mRobotResourceObjList[1]->transform();
  EXPECT_EQ(teams[0]->mRobotList[1]->transform()->localPosition(), p->localPosition());
  EXPECT_EQ(b.GetRobotEnemy("NoSuchUnit"), nullptr);
}

TEST_F(BattleBuilderTest, DebugBuildMakesOnlyThePlayersSideAndStillCallsTheCamera) {
  ASSERT_TRUE(w.ready());
  // The world has already built a battle whose camera call comes late. Waiting it out and then
  // clearing the record means the single call counted below belongs to this build.
  w.world().Seconds(0.6);  // the start-up build's own camera call
  events.mCalls.clear();
  w.builder().mIsDebug = true;
  w.Build("101:104,201:105,");
  EXPECT_EQ(w.builder().mSceneObject.Get(), nullptr);
  EXPECT_EQ(w.builder().mEnemyObject.Get(), nullptr);
  EXPECT_EQ(w.teams().mTeamInBattleList.size(), 2u);
  EXPECT_TRUE(events.Calls("CameraReadyToFight").empty());
  // The camera call is delayed: it is absent right after Build and arrives within half a second.
  w.world().Seconds(0.5);
  EXPECT_EQ(events.Calls("CameraReadyToFight").size(), 1u);
}

TEST_F(BattleBuilderTest, AddBossCyclesThroughTheThreeLayouts) {
  ASSERT_TRUE(w.ready());
  // The fourth name repeats the first, which shows the cycle wrapping round after three.
  const char* expected[] = {"stage_polygen_metalon", "stage_fire_demon", "stage_polygen_golem",
                            "stage_polygen_metalon"};
  for (const char* name : expected) {
    w.builder().AddBoss();
    ASSERT_NE(w.builder().mEnemyObject.Get(), nullptr);
    EXPECT_EQ(w.builder().mEnemyObject->name(), name);
  }
  // The bosses need a frame before they are registered. All four are then listed, although
  // mEnemyObject points only at the latest.
  w.world().Frames(1);
  // Ready bosses register their teams themselves.
  EXPECT_EQ(w.teams().mEnemyTeamInBattleList.size(), 4u);
  for (const auto& t : w.teams().mEnemyTeamInBattleList) EXPECT_EQ(t->mRobotList.size(), 1u);
}

TEST_F(BattleBuilderTest, RegistrationDropsTheReleasedTeamsOfTheLastBattle) {
  ASSERT_TRUE(w.ready());
  w.Build("101:104,", "C1_Column_S1");
  ASSERT_EQ(w.teams().mEnemyTeamInBattleList.size(), 2u);
  // Released without the teams' own release: the list keeps two dead entries.
  w.builder().ReleaseBattle();
  // The released objects go during this frame, but their entries stay in the list until the next
  // build registers its teams.
  w.world().Frames(1);
  ASSERT_EQ(w.teams().mEnemyTeamInBattleList.size(), 2u);
  w.Build("101:104,", "C1_Line_S1");
  // Two dead entries and one new team leave a size of 1, not 3, so the dead ones were dropped on
  // registration.
  ASSERT_EQ(w.teams().mEnemyTeamInBattleList.size(), 1u);
  EXPECT_NE(w.teams().mEnemyTeamInBattleList[0].Get(), nullptr);
}

TEST_F(BattleBuilderTest, MissingStageOrLayoutIsSkipped) {
  ASSERT_TRUE(w.ready());
  w.Build("101:104,", "No_Such_Formation");
  // A missing layout costs one skip and nothing more: the stage and the player's team are still
  // built.
  EXPECT_EQ(w.builder().mEnemyObject.Get(), nullptr);
  EXPECT_NE(w.builder().mSceneObject.Get(), nullptr);
  EXPECT_EQ(w.builder().skippedCount(), 1);
  EXPECT_TRUE(w.teams().mEnemyTeamInBattleList.empty());
  EXPECT_EQ(w.teams().mTeamInBattleList.size(), 1u);
}
