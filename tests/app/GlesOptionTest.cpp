// --gles: the real game drawn through OpenGL ES 3.0 gives the frame the desktop GL run gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/render/ImageIo.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(GlesOption, HeadlessFrameMatchesTheDesktopOne) {
  gs::test::TempDir dir;
  // Both runs at once: under emulation each takes a while.
  std::string script;
  // The two runs differ only in --gles and in their folders, so a difference in the pictures comes
  // from the renderer.
  for (const char* run : {"desktop", "gles"}) {
    const std::filesystem::path base = dir.path() / run;
    std::filesystem::create_directories(base / "shots");
    script += "( '" + std::string(GS_GEARSTRIKE_EXE) + "' --headless --frames 8 --verbose --data-dir '" +
              (base / "data").string() + "' --screenshots '" + (base / "shots").string() + "'" +
              (std::string(run) == "gles" ? " --gles" : "") + " > '" + (base / "out").string() +
              "' 2>&1 ) & ";
  }
  script += "wait";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const std::string desktopLog = gs::test::ReadFileText(dir.path() / "desktop" / "out");
  const std::string esLog = gs::test::ReadFileText(dir.path() / "gles" / "out");
  const auto desktop = eng::gfx::ReadPng((dir.path() / "desktop" / "shots" / "frame_8.png").string());
  // A machine that cannot draw is skipped only when the log names the null backend; a picture
  // missing for another reason fails below.
  if (!desktop && desktopLog.find("null backend") != std::string::npos) GTEST_SKIP() << desktopLog;
  ASSERT_TRUE(desktop) << desktopLog;
  const auto es = eng::gfx::ReadPng((dir.path() / "gles" / "shots" / "frame_8.png").string());
  ASSERT_TRUE(es) << esLog;
  // Shows that the option took effect; otherwise two desktop pictures would match and prove
  // nothing.
  EXPECT_NE(esLog.find("GLES"), std::string::npos) << esLog;
  EXPECT_EQ(desktopLog.find("GLES"), std::string::npos) << desktopLog;
  ASSERT_EQ(es->width, desktop->width);
  ASSERT_EQ(es->height, desktop->height);
  int worst = 0;
  // Keeps the largest difference of any single channel, not an average, so one pixel that is 9 off
  // fails. The sizes were asserted equal first, so one index serves both pictures.
  for (size_t i = 0; i < es->rgba.size(); ++i)
    worst = std::max(worst, std::abs(es->rgba[i] - desktop->rgba[i]));
  EXPECT_LE(worst, 8);
}

}  // namespace
