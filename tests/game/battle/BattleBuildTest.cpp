/*
 * Checks the shipped battle content against the code that builds from it. The first test walks the
 * chapters' level tables, builds each battle through the save and the builder, compares it with
 * the formation data and releases it before the next. The second instantiates the player's team
 * templates one by one, then looks up a unit for each team id that the formations use.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/prefabs/enemies/FormationData.h"
#include "content/prefabs/ui/TeamPictures.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamEnemy.h"
#include "game/core/ConfigManager.h"
#include "tests/game/battle/BattleTestSupport.h"

using namespace gs;

namespace {
// The 0 is part of the text, so the key has its two-digit form only for chapters 1 to 9: chapter 3
// gives Account.Chapter03Level.
std::string ChapterKey(int chapter) { return "Account.Chapter0" + std::to_string(chapter) + "Level"; }

// Each bool adds 0 or 1, so units that are inactive, themselves or through a parent, are left out
// of the count.
int LiveUnits(eng::GameObject* layout) {
  int n = 0;
  for (RobotBase* u : layout->GetComponentsInChildren<RobotBase>()) n += u->gameObject()->activeInHierarchy();
  return n;
}
}  // namespace

// Every line of the five level tables names a stage and a formation that exist; building it places
// exactly the formation's units with nothing skipped, and releasing it leaves nothing behind.
TEST(BattleContent, EveryLevelOfEveryChapterBuilds) {
  test::BattleWorld w;
  ASSERT_TRUE(w.ready());
  ConfigManager* cfg = ConfigManager::mInstance;
  const content::FormationData& data = content::Formations();
  ASSERT_TRUE(data.mError.empty()) << data.mError;
  account::Set("Account.CurrentChapter", "01");
  std::set<std::string> stages, formations;
  int levels = 0;
  for (int chapter = 1; chapter <= 5; ++chapter) {
    // ChangeChapter counts from 0, while the save key and the messages count chapters from 1.
    cfg->ChangeChapter(chapter - 1);
    const int rows = static_cast<int>(cfg->mLevelConfig.size());
    ASSERT_EQ(rows, 80) << "chapter " << chapter;
    for (int m = 1; m <= rows; ++m) {
      // The level is saved before BuildBattle because the build takes no arguments. Levels count
      // from 1, so the loop runs from 1 to rows inclusive.
      account::SetInt(ChapterKey(chapter), m);
      BattleBuilder& b = w.builder();
      b.BuildBattle();
      const std::string where = "chapter " + std::to_string(chapter) + " level " + std::to_string(m);
      const BattleTable& table = *BattleTable::mInstance;
      EXPECT_EQ(b.skippedCount(), 0) << where;
      ASSERT_NE(b.mSceneObject.Get(), nullptr) << where << " stage " << table.mStageName;
      ASSERT_NE(b.mEnemyObject.Get(), nullptr) << where << " enemy " << table.mEnemyName;
      EXPECT_EQ(b.mSceneObject->name(), table.mStageName);
      auto f = data.mFormations.find(table.mEnemyName);
      ASSERT_NE(f, data.mFormations.end()) << where;
      EXPECT_EQ(LiveUnits(b.mEnemyObject.Get()), f->second.mUnits) << where << " " << table.mEnemyName;
      // The placeholders stay in the team's list after the build but must be switched off, or they
      // would stand in the same places as the units made from them.
      for (RobotTeamEnemy* team : b.mEnemyObject->GetComponentsInChildren<RobotTeamEnemy>())
        for (const auto& p : team->mRobotResourceObjList) EXPECT_FALSE(p->activeSelf()) << where;
      stages.insert(table.mStageName);
      formations.insert(table.mEnemyName);
      ++levels;
      w.battle().ReleaseBattle();
      // A frame passes between the release and the child counts, so that the released objects are
      // gone from both roots.
      w.world().Frames(1);
      EXPECT_EQ(b.mEnemyRoot->childCount(), 0u) << where;
      EXPECT_EQ(b.mSceneRoot->childCount(), 0u) << where;
    }
  }
  // Five chapters of 80 levels make 400. Stages and formations repeat between levels, so the sets
  // count distinct names only.
  EXPECT_EQ(levels, 400);
  EXPECT_EQ(stages.size(), 40u);
  EXPECT_GE(formations.size(), 200u);
}

// Every unit a layout can name has a template, and the builder's list names them all.
TEST(BattleContent, EveryTeamIdHasATemplateAndEveryPlaceholderAUnit) {
  test::BattleWorld w;
  ASSERT_TRUE(w.ready());
  // The null backend draws nothing, but a render system has to be installed before PictureSize can
  // be asked about the icons.
  eng::RenderSystem* render = eng::RenderSystem::Install(w.world().engine(), eng::gfx::BackendKind::Null);
  content::EnsureTeamPictures();
  for (int kind = 1; kind <= 7; ++kind)
    for (int level = 1; level <= 7; ++level) {
      // The id packs both numbers: kind 3 at level 4 is 304.
      const int id = kind * 100 + level;
      eng::GameObject* go = eng::Resources::Instantiate("Team/" + std::to_string(id));
      ASSERT_NE(go, nullptr) << id;
      RobotTeam* team = go->GetComponent<RobotTeam>();
      ASSERT_NE(team, nullptr) << id;
      EXPECT_EQ(team->mTeamID, id);
      EXPECT_EQ(go->layer(), eng::Layers::NameToLayer("Player"));
      ASSERT_FALSE(team->mTeamIconSprite.empty());
      EXPECT_GT(render->PictureSize(team->mTeamIconSprite[0]).x, 0) << "an icon the renderer has: " << id;
      // Teams of level 6 and 7 are a single unit; below that the roster entry for the id gives the
      // size.
      EXPECT_EQ(team->mRobotList.size(),
                level >= 6 ? 1u : static_cast<size_t>(content::Formations().mRoster.at(id).mUnits));
      for (const auto& u : team->mRobotList) {
        EXPECT_EQ(u->mUnitID, id);
        // The units aim at their team's own move target, so moving that one object leads the whole
        // team.
        EXPECT_EQ(u->mTarget.Get(), team->mMoveTarget.Get());
      }
      eng::Destroy(go);
    }
  // The builder looks units up by name, U followed by the team id, so a formation using team 101
  // needs an entry called U101.
  for (const auto& [name, f] : content::Formations().mFormations)
    for (const auto& t : f.mTeams)
      EXPECT_NE(w.builder().GetRobotEnemy("U" + std::to_string(t.mTeamID)), nullptr) << name;
  w.world().Frames(1);
}
