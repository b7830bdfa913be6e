// The trash in the real game: a team dragged by the pointer off the board onto the trash is
// thrown away for half the draw price, with the coins and the board in one save write; teams
// above one star meet the refusal sign and go back; below the recycle level nothing shows.
#include <gtest/gtest.h>

#include "content/prefabs/grid/GridBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AccountKeys.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigManager.h"
#include "game/roster/RobotGrid.h"
#include "game/screens/GridFunctionItem.h"
#include "game/screens/RecycleCardItem.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

struct Recycle : ::testing::Test {
  EconomyWorld w{5};
  void SetUp() override { ASSERT_TRUE(w.ready()); }

  eng::Vec2 CellAt(int cell) {
    const eng::Camera* cam = w.grid().mCamera.Get() ? w.grid().mCamera.Get() : eng::Camera::main();
    const eng::Vec3 s = cam->WorldToScreenPoint(content::CellPosition(cell));
    return {s.x, s.y};
  }
  static eng::Vec2 Centre(eng::GameObject* go) {
    const eng::Vec4 r = eng::RectTransform::Of(go)->GetScreenRect();
    return {r.x + r.z / 2, r.y + r.w / 2};
  }
  eng::Vec2 TrashAt() { return Centre(w.main().mTrash_Can.Get()); }
  static bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }
  RecycleCardItem& card() { return *w.main().mRecycleCardItem; }

  // Empty unlocked cells of the board, in its order.
  std::vector<int> FreeCells() {
    std::vector<int> cells;
    for (const auto& ref : w.grid().mGridList)
      if (RobotGrid* g = ref.Get(); g && g->mIsUnlock && g->IsEmpty()) cells.push_back(g->mGridID);
    return cells;
  }
  // A team of that id placed on a free cell; returns the cell.
  int Place(int team_id) {
    const std::vector<int> free = FreeCells();
    if (free.empty() || !w.grid().AddRobotTeamToGrid(team_id, free.front(), false)) return 0;
    return free.front();
  }
  void SetLevel(int level) { account::SetInt(key::kLevel, level); }

  // Picks the team up at `from`, drags it over `over` (cells), then to `to` on screen.
  void DragOff(int from, std::vector<int> over, eng::Vec2 to,
               eng::PointerKind kind = eng::PointerKind::Mouse) {
    eng::InputInjector::PointerDown(CellAt(from), kind);
    w.world().Frames(1);
    over.insert(over.begin(), from);
    for (int cell : over) {
      eng::InputInjector::PointerMove(CellAt(cell), kind);
      w.world().Frames(1);
    }
    eng::InputInjector::PointerMove(to, kind);
    w.world().Frames(2);
  }
  void Release(eng::Vec2 at, eng::PointerKind kind = eng::PointerKind::Mouse) {
    eng::InputInjector::PointerUp(at, kind);
    w.world().Frames(2);
  }
  static std::string SavedGrid() { return EconomyWorld::Saved(key::kRobotTeamGrid); }
  static std::string Entry(int team_id, int cell) {
    return std::to_string(team_id) + ":" + std::to_string(cell) + ",";
  }
};

TEST_F(Recycle, AOneStarTeamDroppedOnTheTrashPaysHalfTheDrawPriceInOneWriteAndFreesItsCell) {
  SetLevel(100);
  const int cell = Place(301);
  ASSERT_NE(cell, 0);
  // Every other cell full: the next team handed out must land in the one freed.
  while (Place(101) != 0) {
  }
  w.SetCoins(1000);
  const int pay = GridFunctionItem::RecyclePayout();
  ASSERT_GT(pay, 0);

  for (eng::PointerKind kind : {eng::PointerKind::Mouse, eng::PointerKind::Touch}) {
    SCOPED_TRACE(kind == eng::PointerKind::Mouse ? "mouse" : "touch");
    const eng::Vec2 off(TrashAt().x + 40, TrashAt().y + 60);
    DragOff(cell, {}, off, kind);
    EXPECT_TRUE(Shown(w.main().mTrash_Can));
    EXPECT_FALSE(Shown(w.main().mTrash_Not));
    ASSERT_TRUE(card().isShowing());
    EXPECT_EQ(card().mCard_Name->text(), "Spear");
    EXPECT_EQ(card().mCard_Icon->picture(), card().mAllTema[2].mPicture);
    EXPECT_TRUE(card().mAllStart[0].IsShownBy(card().mCard_Start.Get()));
    const eng::Vec3 at = card().mRecycleTransform->transform()->position();
    EXPECT_NEAR(at.x, off.x, 1.0f);
    EXPECT_NEAR(at.y, off.y, 1.0f);
    if (kind == eng::PointerKind::Mouse) Release(CellAt(cell), kind);  // first pass: back home
  }
  ASSERT_NE(w.grid().FindGrid(cell)->team(), nullptr) << "the mouse drag put the team back on its cell";

  const uint64_t writes = EconomyWorld::Writes();
  Release(TrashAt(), eng::PointerKind::Touch);
  EXPECT_EQ(EconomyWorld::Writes(), writes + 1) << "coins and board are one write";
  EXPECT_TRUE(w.grid().FindGrid(cell)->IsEmpty());
  EXPECT_EQ(w.Coins(), 1000 + pay);
  EXPECT_EQ(EconomyWorld::Saved(key::kMoney), std::to_string(1000 + pay));
  EXPECT_EQ(SavedGrid().find(":" + std::to_string(cell) + ","), std::string::npos) << SavedGrid();
  EXPECT_EQ(w.main().mMoneyText->text(), std::to_string(1000 + pay));
  const std::string info = EconomyWorld::LastInfo("GetMoney");
  EXPECT_NE(info.find(";Where:Trash;Count:" + std::to_string(pay)), std::string::npos) << info;
  EXPECT_FALSE(Shown(w.main().mTrash_Can));
  EXPECT_FALSE(card().isShowing());

  RobotTeam* next = w.grid().GetARobotTeam();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(w.grid().FindGridOf(next), w.grid().FindGrid(cell));
}

TEST_F(Recycle, AnOddDrawPriceIsHalvedDownwards) {
  // Draw counts until the price of a drawn team is odd.
  int price = 0;
  for (int bought = 0; bought < 200 && price % 2 == 0; ++bought) {
    account::SetInt(key::kBugTeamNumber, bought);
    price = ConfigManager::mInstance->GetGetTeamMoneyPrice(BattleTable::mInstance->GetStageMoney());
  }
  ASSERT_EQ(price % 2, 1);
  EXPECT_EQ(GridFunctionItem::RecyclePayout(), (price - 1) / 2);

  SetLevel(100);
  const int cell = Place(101);
  w.SetCoins(0);
  DragOff(cell, {}, TrashAt());
  Release(TrashAt());
  EXPECT_EQ(w.Coins(), (price - 1) / 2);
  EXPECT_NE(EconomyWorld::LastInfo("GetMoney").find(";Count:" + std::to_string((price - 1) / 2)),
            std::string::npos);
}

// Drops that the trash must not take: the team goes to the last cell it was dragged over.
TEST_F(Recycle, TeamsTheTrashRefusesGoToTheLastCellTheyWereDraggedOver) {
  struct Case {
    const char* what;
    int level;
    int team_id;
    bool sign;  // the refusal sign shows
    bool card;
  };
  const Case cases[] = {
      {"level 99: no trash, no card", 99, 101, false, false},
      {"two stars: the refusal sign", 100, 102, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLevel(c.level);
    const int from = Place(c.team_id);
    const std::vector<int> free = FreeCells();
    ASSERT_TRUE(from != 0 && !free.empty());
    const int via = free.front();
    w.SetCoins(500);
    const std::string before = SavedGrid();
    DragOff(from, {via}, TrashAt());
    EXPECT_FALSE(Shown(w.main().mTrash_Can));
    EXPECT_EQ(Shown(w.main().mTrash_Not), c.sign);
    EXPECT_EQ(card().isShowing(), c.card);
    Release(TrashAt());
    EXPECT_FALSE(Shown(w.main().mTrash_Not));
    EXPECT_TRUE(w.grid().FindGrid(from)->IsEmpty());
    ASSERT_NE(w.grid().FindGrid(via)->team(), nullptr);
    EXPECT_EQ(w.grid().FindGrid(via)->team()->mTeamID, c.team_id);
    EXPECT_EQ(w.Coins(), 500);
    EXPECT_NE(SavedGrid().find(Entry(c.team_id, via)), std::string::npos) << before << " -> " << SavedGrid();
    eng::Destroy(w.grid().FindGrid(via)->team()->gameObject());
    w.grid().FindGrid(via)->mRobotTeam.Reset();
    w.grid().SaveGridRobotTeam();
    w.world().Frames(1);
  }
}

}  // namespace
}  // namespace gs::test
