// The team catalogue: the weighted draw, the unlock list and its save text, creating teams.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "game/core/IdListText.h"
#include "game/roster/RobotUnitManager.h"
#include "tests/game/roster/RosterTestSupport.h"

namespace gs::test {
namespace {

// Share of each id in n seeded draws.
std::map<int, double> Shares(const std::vector<int>& unlock, const std::vector<int>& weights, int n) {
  // The fixed seed repeats the same sequence on every run, so a share close to the tolerance
  // cannot pass once and fail the next time.
  eng::Random::InitState(20261222);
  std::map<int, double> counts;
  // A new key starts at 0.0, so the shares add up to 1 and an id that is never drawn has no entry
  // at all.
  for (int i = 0; i < n; ++i) counts[RobotTeamManager::DrawUnlockedTeam(unlock, weights)] += 1.0 / n;
  return counts;
}

// The two vectors are matched by index: a weight belongs to a place in the unlock list, not to an
// id.
struct DrawCase {
  const char* name;
  std::vector<int> unlock;
  std::vector<int> weights;
  std::map<int, double> expected;  // chance of each id; ids absent are never drawn
};

class WeightedDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedDraw, FollowsThePositionalWeights) {
  const DrawCase& c = GetParam();
  const std::map<int, double> got = Shares(c.unlock, c.weights, 20000);
  // Both loops are needed: this one rejects ids that should not come up, the next one catches
  // expected ids that are too rare or missing.
  for (const auto& [id, share] : got) EXPECT_TRUE(c.expected.count(id)) << "drew " << id;
  for (const auto& [id, chance] : c.expected) {
    const double share = got.count(id) ? got.at(id) : 0.0;
    EXPECT_NEAR(share, chance, 0.02) << id;  // coarse: 20000 draws keep the error far below this
  }
}

// The expected chances follow a draw over the weight total plus one, with the extra outcome going
// to the first entry. Weights 0 and 10 give 11 outcomes, one for 101 and ten for 201; the shipped
// weights total 120, so 101 gets 31 of 121. In the positional case 301 stands second and takes 40,
// whatever its kind.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, WeightedDraw,
    ::testing::Values(
        DrawCase{"OnlySoldiers", {101}, {30}, {{101, 1.0}}},
        DrawCase{"OnlySoldiersWeightZero", {101}, {0}, {{101, 1.0}}},
        DrawCase{"FirstEntryWinsTheZeroDraw", {101, 201}, {0, 10}, {{101, 1.0 / 11}, {201, 10.0 / 11}}},
        DrawCase{"AllWeightsZero", {101, 201}, {0, 0}, {{101, 1.0}}},
        DrawCase{"WeightByPositionNotKind", {101, 301}, {60, 40}, {{101, 61.0 / 101}, {301, 40.0 / 101}}},
        DrawCase{"MissingWeightsCountZero", {101, 201, 301}, {10}, {{101, 1.0}}},
        DrawCase{"ShippedWeights",
                 {101, 201, 301, 401, 501, 601, 701},
                 {30, 24, 20, 16, 12, 10, 8},
                 {{101, 31.0 / 121},
                  {201, 24.0 / 121},
                  {301, 20.0 / 121},
                  {401, 16.0 / 121},
                  {501, 12.0 / 121},
                  {601, 10.0 / 121},
                  {701, 8.0 / 121}}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(RosterTest, DrawsUseTheConfiguredWeights) {
  BuildBoard();
  // Set after the build, because the rebuild reads the unlock list from the save.
  teams().mUnlockTeam = {101, 201};
  // With both weights at zero only the first entry can come out, which turns the random draw into
  // a fixed answer. A draw that ignored the configured weights would soon return 201.
  config->mUnitGetPercent = {0, 0};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(teams().GetUnlockRobotTeam(), 101);
  // The same draw, this time followed by creating the team, so the id is checked on the real
  // object.
  RobotTeam* drawn = teams().GetARobotTeam();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->mTeamID, 101);
}

TEST_F(RosterTest, UnlockingTwiceKeepsOneEntryAndSavesTheList) {
  BuildBoard();
  // The list already holds 101 without any save, which is why one new kind makes two entries.
  teams().UnLockRobotTeam(201);
  teams().UnLockRobotTeam(201);
  EXPECT_EQ(teams().mUnlockTeam, (std::vector<int>{101, 201}));
  // SavedKey reads the account file back from disk, so this shows that unlocking also writes the
  // file.
  EXPECT_EQ(SavedKey("UnLockTeam"), "101,201");
  EXPECT_EQ(teams().GetUnlockTeamString(), "101,201");
  teams().UnLockRobotTeam(205);  // not a kind: ignored
  EXPECT_EQ(SavedKey("UnLockTeam"), "101,201");
}

TEST_F(RosterTest, AllSevenKindsMeanAllUnlocked) {
  BuildBoard();
  // Filled directly so that the check sees exactly six kinds, then seven, without going through
  // unlocking.
  teams().mUnlockTeam = {101, 201, 301, 401, 501, 601};
  EXPECT_FALSE(teams().IsAllUnlock());
  teams().mUnlockTeam.push_back(701);
  EXPECT_TRUE(teams().IsAllUnlock());
}

struct UnlockTextCase {
  const char* name;
  const char* saved;
  std::vector<int> expected;
};

// Combines the board fixture with saved texts, so each text passes through the real rebuild and
// not through a parser called on its own.
class UnlockTeamRead : public RosterTest, public ::testing::WithParamInterface<UnlockTextCase> {};

TEST_P(UnlockTeamRead, KeepsEveryGoodKind) {
  Save("Account.UnLockTeam", GetParam().saved);
  BuildBoard();  // the rebuild reads the unlock list first
  EXPECT_EQ(teams().mUnlockTeam, GetParam().expected);
}

// An entry survives only as the level 1 id of a known kind, so 205 and 901 are dropped while their
// neighbours stay. When nothing usable remains, the starting list {101} is kept, so there is still
// a team to draw.
INSTANTIATE_TEST_SUITE_P(Save, UnlockTeamRead,
                         ::testing::Values(UnlockTextCase{"AsWritten", "101,201,301", {101, 201, 301}},
                                           UnlockTextCase{"DamagedEntrySkipped", "101,abc,201", {101, 201}},
                                           UnlockTextCase{"NotALevelOneId", "101,205,301,901", {101, 301}},
                                           UnlockTextCase{"RepeatsDropped", "101,101,201", {101, 201}},
                                           UnlockTextCase{"TrailingSeparator", "101,201,", {101, 201}},
                                           UnlockTextCase{"NothingGoodKeepsTheList", "xyz", {101}},
                                           UnlockTextCase{"EmptyKeepsTheList", "", {101}}),
                         [](const ::testing::TestParamInfo<UnlockTextCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(RosterTest, AnIdWithoutTemplateCreatesNothing) {
  BuildBoard();
  // Counted before the failed calls, so an object created and then abandoned under the manager
  // would show up as an extra child.
  const size_t children = teams().transform()->childCount();
  // Neither id is registered by the test support: kind 1 ends at 107 and kind 2 at 204.
  EXPECT_EQ(teams().GetRobotTeam(108), nullptr);
  EXPECT_EQ(teams().GetRobotTeam(205), nullptr);
  EXPECT_TRUE(teams().mTeamInBattleList.empty());
  EXPECT_EQ(teams().transform()->childCount(), children);
}

TEST_F(RosterTest, ANewTeamIsParentedListedAndNotPlaced) {
  BuildBoard();
  teams().transform()->SetLocalScale(eng::Vec3(1));
  RobotTeam* team = teams().GetRobotTeam(203);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->mTeamID, 203);
  EXPECT_EQ(team->transform()->parent(), teams().transform());
  EXPECT_EQ(team->transform()->localScale(), eng::Vec3(1));
  ASSERT_EQ(teams().mTeamInBattleList.size(), 1u);
  EXPECT_EQ(teams().mTeamInBattleList[0].Get(), team);
  // Destroying the object leaves its entry in the list. ClearNullTeamInBattle removes it, and must
  // see it as gone without a frame in between.
  eng::Destroy(team->gameObject());
  teams().ClearNullTeamInBattle();
  EXPECT_TRUE(teams().mTeamInBattleList.empty());
}

TEST_F(RosterTest, EnemyNumberCountsTheUnitsOfTheEnemyTeams) {
  BuildBoard();
  RobotTeam* a = teams().GetRobotTeam(101);  // 5 units
  RobotTeam* b = teams().GetRobotTeam(301);  // 4 units
  // GetRobotTeam lists new teams as the player's own, so that list is emptied before the two are
  // entered as enemies.
  teams().mTeamInBattleList.clear();
  teams().mEnemyTeamInBattleList = {a, b};
  EXPECT_EQ(teams().GetEnemyNumber(), 9);
  // The destroyed team stays in the enemy list and must be skipped when counting: 9 minus its 4
  // units leaves 5.
  eng::Destroy(b->gameObject());
  EXPECT_EQ(teams().GetEnemyNumber(), 5);
}

TEST(TeamTemplates, AreFoundByTheIdAtTheEndOfTheirPath) {
  // This test needs no roster, only a world and templates under a path prefix of its own.
  gs::test::TestWorld world;
  // 203 is registered before 101, so the ascending result cannot simply be the order of
  // registration. The path ending in "readme" has no id and must be left out.
  eng::Resources::Register("CatalogueTest/203", [] { return eng::GameObject::Create("t"); });
  eng::Resources::Register("CatalogueTest/101", [] { return eng::GameObject::Create("t"); });
  eng::Resources::Register("CatalogueTest/readme", [] { return eng::GameObject::Create("t"); });
  const auto list = RobotTeamManager::TemplatesUnder("CatalogueTest/");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].mTeamID, 101);
  EXPECT_EQ(list[0].mPath, "CatalogueTest/101");
  EXPECT_EQ(list[1].mTeamID, 203);
}

// The unit catalogue has the team catalogue's shape.
TEST_F(RosterTest, UnitCatalogueFindsByIdOrByKindAndLevel) {
  for (int id : {101, 203})
    eng::Resources::Register("TestUnit/" + std::to_string(id), [id] {
      eng::GameObject* go = eng::GameObject::Create("Unit");
      auto* unit = go->AddComponent<RobotUnit>();
      unit->mUnitID = id;
      unit->mRobotUnitType = id == 101 ? RobotUnitType::soldier : RobotUnitType::archer;
      // The level is the last two digits of the id, so 203 becomes an archer of level 3.
      unit->mLevel = id % 100;
      return go;
    });
  BuildBoard();
  RobotUnitManager& units = *roster.mUnits;
  // The paths have to match the names registered above, since the units are created from them.
  units.mUnitDBList = {{101, RobotUnitType::soldier, 1, "TestUnit/101"},
                       {203, RobotUnitType::archer, 3, "TestUnit/203"}};
  ASSERT_NE(units.GetRobotUnit(203), nullptr);
  RobotUnit* archer = units.GetRobotUnit(RobotUnitType::archer, 3);
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer->mUnitID, 203);
  // No entry has this type, so the lookup by kind and level returns null, as the lookup by an
  // unknown id does below.
  EXPECT_EQ(units.GetRobotUnit(RobotUnitType::magic, 1), nullptr);
  EXPECT_EQ(units.GetRobotUnit(999), nullptr);
  ASSERT_NE(units.GetARobotUnit(), nullptr);  // only 101 is unlocked
  // One unit for each successful call, by id, by kind and level, and by draw; the two failed
  // lookups add nothing.
  EXPECT_EQ(units.mBattleUnit.size(), 3u);
  // Creating and drawing units writes nothing; the key first appears when a unit is unlocked.
  EXPECT_EQ(SavedKey("UnLockUnit"), "<absent>");
  units.UnLockRobotUnit(203);
  units.UnLockRobotUnit(203);
  EXPECT_EQ(SavedKey("UnLockUnit"), "101,203");
}

}  // namespace
}  // namespace gs::test
