// The board as the player sees it on the main screen at 540 × 960: every cell on screen between
// the header and the button row, every team inside its cell, the start arrow above the teams, a
// bought cell in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/RobotBase.h"
#include "game/battle/RobotTeamManager.h"
#include "game/roster/RobotGrid.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace gs::test {
namespace {

constexpr float kHalfCell = 0.85f;  // half the distance between cell centres, metres

std::string AllCells() {
  std::string cells;
  for (int row = 1; row <= 7; ++row)
    for (int col = 1; col <= 7; ++col) cells += (cells.empty() ? "" : ",") + std::to_string(row * 100 + col);
  return cells;
}

struct BoardView : ::testing::Test {
  EconomyWorld w;
  void SetUp() override { ASSERT_TRUE(w.ready()); }

  const eng::Camera& camera() { return *eng::Camera::main(); }
  // The screen corners of a cell's square (pixels, bottom-left origin).
  std::array<eng::Vec3, 4> Corners(const RobotGrid& cell) {
    const eng::Vec3 c = cell.transform()->position();
    std::array<eng::Vec3, 4> out;
    int i = 0;
    for (float dx : {-kHalfCell, kHalfCell})
      for (float dz : {-kHalfCell, kHalfCell})
        out[i++] = camera().WorldToScreenPoint(c + eng::Vec3(dx, 0, dz));
    return out;
  }
  float ButtonRowTop() {
    const eng::Vec4 r =
        w.main().mStartButton->gameObject()->GetComponent<eng::RectTransform>()->GetScreenRect();
    return r.y + r.w;
  }
  float GaugeBottom() {
    eng::Transform* gauge = BattleManager::mInstance->mBattleCanvas->transform()->Find("ArrowGauge");
    EXPECT_NE(gauge, nullptr);
    if (!gauge) return 0;
    return gauge->gameObject()->GetComponent<eng::RectTransform>()->GetScreenRect().y;
  }

  // Every cell on screen, clear of the buttons, under the arrow; every team's figure parts over
  // its own cell.
  void ExpectTheBoardInView(const std::string& what) {
    SCOPED_TRACE(what);
    const float buttons = ButtonRowTop(), gauge = GaugeBottom();
    const float width = static_cast<float>(eng::Screen::width());
    float board_top = 0;
    for (const auto& ref : w.grid().mGridList) {
      const RobotGrid* cell = ref.Get();
      ASSERT_NE(cell, nullptr);
      for (const eng::Vec3& s : Corners(*cell)) {
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= width)
            << "cell " << cell->mGridID << " leaves the screen at x " << s.x;
        EXPECT_GT(s.y, buttons) << "cell " << cell->mGridID << " lies under the button row";
        board_top = std::max(board_top, s.y);
      }
      const RobotTeam* team = cell->mRobotTeam.Get();
      if (!team) continue;
      const eng::Vec3 c = cell->transform()->position();
      for (const eng::MeshRenderer* part : team->gameObject()->GetComponentsInChildren<eng::MeshRenderer>()) {
        const eng::Vec3 p = part->transform()->position();
        EXPECT_TRUE(std::abs(p.x - c.x) <= kHalfCell && std::abs(p.z - c.z) <= kHalfCell)
            << "team " << team->mTeamID << " reaches out of cell " << cell->mGridID << " with "
            << part->gameObject()->name();
      }
    }
    EXPECT_GE(gauge, board_top) << "the start arrow lies over the board";
  }
};

TEST_F(BoardView, ANewBoardAndAFullLateOneFitTheScreen) {
  w.world().Seconds(3);  // the camera settles on its framing
  ExpectTheBoardInView("a new account's board");

  // Champions and big teams on every edge of a fully bought board.
  account::Set("Account.UnLockGrid", AllCells());
  account::Set("Account.RobotTeamGrid",
               "507:101,107:107,706:701,305:707,105:104,205:401,405:407,604:704,504:404,206:102,");
  account::Save();
  ASSERT_TRUE(w.Rebuild());
  w.world().Seconds(3);
  ASSERT_EQ(w.grid().mUnLockGrid.size(), 49u);
  ExpectTheBoardInView("a full board of late teams");
}

TEST_F(BoardView, ABoughtCellIsInViewWhenItOpens) {
  w.world().Seconds(3);
  const std::vector<int> before = w.grid().mUnLockGrid;
  w.SetCoins(1000000);
  ASSERT_TRUE(w.TapBuy(w.cellItem()));
  ASSERT_EQ(w.grid().mUnLockGrid.size(), before.size() + 1);
  const int bought = w.grid().mUnLockGrid.back();
  w.world().Seconds(2);
  for (const auto& ref : w.grid().mGridList)
    if (ref && ref->mGridID == bought) {
      const float buttons = ButtonRowTop();
      for (const eng::Vec3& s : Corners(*ref.Get()))
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.x <= eng::Screen::width() && s.y > buttons &&
                    s.y < eng::Screen::height())
            << "cell " << bought << " at " << s.x << ", " << s.y;
    }
}

TEST_F(BoardView, AChapterOneFightShowsItsUnitsAtLeast40PixelsTall) {
  ASSERT_TRUE(w.Tap(w.main().mStartButton.Get()));
  ASSERT_TRUE(w.RunUntil([] { return BattleManager::mInstance->mIsBattleStart; }, 3));
  w.world().Seconds(3);  // the fight camera has taken over and the teams have met
  ASSERT_FALSE(BattleManager::mInstance->mIsBattleFinish);
  std::vector<float> tall;
  const float width = static_cast<float>(eng::Screen::width()),
              height = static_cast<float>(eng::Screen::height());
  for (const TeamList* side : {&RobotTeamManager::mInstance->mTeamInBattleList,
                               &RobotTeamManager::mInstance->mEnemyTeamInBattleList})
    for (const auto& team : *side)
      for (const auto& ref : team ? team->mRobotList : std::vector<eng::Ref<RobotBase>>{}) {
        const RobotBase* unit = ref.Get();
        eng::Transform* figure = unit ? unit->transform()->Find("robot_root") : nullptr;
        if (!figure || unit->mIsDead) continue;
        const eng::Vec3 feet = figure->position();
        const eng::Vec3 a = camera().WorldToScreenPoint(feet);
        const eng::Vec3 b = camera().WorldToScreenPoint(feet + eng::Vec3(0, figure->lossyScale().y, 0));
        if (a.z <= 0 || a.x < 0 || a.x > width || a.y < 0 || a.y > height) continue;  // out of the picture
        tall.push_back(glm::length(eng::Vec2(b) - eng::Vec2(a)));
      }
  ASSERT_FALSE(tall.empty()) << "no unit in the picture";
  std::nth_element(tall.begin(), tall.begin() + static_cast<long>(tall.size() / 2), tall.end());
  EXPECT_GE(tall[tall.size() / 2], 40.0f) << "the typical unit in the picture, pixels";
}

// The board camera holds while the teams step off the board, and the fight camera picks them up
// there: no moment of the enemy alone or of empty ground between the sides.
TEST_F(BoardView, FromTheStartTapThePlayersTeamsStayInThePicture) {
  w.world().Seconds(3);
  ASSERT_TRUE(w.Tap(w.main().mStartButton.Get()));
  const float width = static_cast<float>(eng::Screen::width()),
              height = static_cast<float>(eng::Screen::height());
  for (int step = 0; step < 40; ++step) {
    w.world().Seconds(0.1f);
    if (BattleManager::mInstance->mIsBattleFinish) break;
    int live = 0, seen = 0;
    for (const auto& team : RobotTeamManager::mInstance->mTeamInBattleList)
      for (const auto& ref : team ? team->mRobotList : std::vector<eng::Ref<RobotBase>>{}) {
        const RobotBase* unit = ref.Get();
        if (!unit || unit->mIsDead) continue;
        const eng::Vec3 s = camera().WorldToScreenPoint(unit->transform()->position());
        ++live;
        seen += s.z > 0 && s.x >= 0 && s.x <= width && s.y >= 0 && s.y <= height;
      }
    ASSERT_GT(live, 0);
    EXPECT_EQ(seen, live) << "of the player's units in the picture " << (step + 1) * 0.1f << " s after START";
  }
}

}  // namespace
}  // namespace gs::test
