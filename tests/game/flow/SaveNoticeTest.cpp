// The window tells the player while the progress cannot be written, and stops once it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/core/DataManager.h"
#include "game/flow/SaveNotice.h"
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

}  // namespace
}  // namespace gs::test
