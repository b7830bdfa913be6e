// The window tells the player while the progress cannot be written, and stops once it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/flow/SaveNotice.h"
#include "game/screens/MainPanel.h"
#include "tests/game/flow/LoopTestSupport.h"

namespace gs::test {
namespace {

TEST(SaveNotice, ShownWhileSavesFailAndGoneOnceOneSucceeds) {
  LoopWorld w;
  ASSERT_TRUE(w.ready());
  SaveNotice* notice = SaveNotice::mInstance;
  ASSERT_NE(notice, nullptr);
  w.world().Frames(2);
  EXPECT_FALSE(notice->isShowing());

  // Save/ turned into a file: every write fails as on a full or read-only disk.
  const auto save_dir = w.world().dataDir() / "Save";
  std::filesystem::rename(save_dir, w.world().dataDir() / "Save.away");
  std::ofstream(save_dir) << "in the way";
  account::Save();
  w.world().Frames(2);
  EXPECT_TRUE(notice->isShowing());
  EXPECT_FALSE(DataManager::mInstance->lastSaveStatus().mOk);

  std::filesystem::remove(save_dir);
  std::filesystem::rename(w.world().dataDir() / "Save.away", save_dir);
  account::Save();
  w.world().Frames(2);
  EXPECT_FALSE(notice->isShowing());
}

// Save/ turned into a file: every write fails as on a full or read-only disk.
void BreakSaves(GameScenario& w) {
  const auto save_dir = w.world().dataDir() / "Save";
  std::filesystem::rename(save_dir, w.world().dataDir() / "Save.away");
  std::ofstream(save_dir) << "in the way";
  account::Save();
  w.world().Frames(2);
}

bool Overlap(eng::Vec4 a, eng::Vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// The player keeps playing while saves fail: the notice covers none of the main screen's counters,
// texts or buttons, and a tap on it goes to what lies under it.
TEST(SaveNotice, CoversNothingOnTheMainScreenAndTakesNoTaps) {
  GameScenario w;  // past the first-launch course, so the main screen is up
  w.Save("Account.CourceShow", "1").Save("Account.SubLevel6LastTime", "20990101000000");
  ASSERT_TRUE(w.Start());
  BreakSaves(w);
  SaveNotice* notice = SaveNotice::mInstance;
  ASSERT_TRUE(notice && notice->isShowing());
  auto* band = notice->mNotice->GetComponent<eng::RectTransform>();
  const eng::Vec4 at = band->GetScreenRect();
  ASSERT_GT(at.z, 0);

  std::set<std::string> checked;
  for (eng::Graphic* g : w.ui().mMainPanel->gameObject()->GetComponentsInChildren<eng::Graphic>()) {
    const std::string& name = g->gameObject()->name();
    if (!g->raycastTarget() && !dynamic_cast<eng::Text*>(g) && name != "Coins") continue;
    checked.insert(name);
    EXPECT_FALSE(Overlap(at, g->rectTransform()->GetScreenRect())) << name;
  }
  EXPECT_TRUE(checked.contains("SettingButton") && checked.contains("MoneyText"));
  EXPECT_NE(eng::EventSystem::RaycastTop({at.x + at.z / 2, at.y + at.w / 2}), notice->mNotice.Get());
}

}  // namespace
}  // namespace gs::test
