// --gles: the real game drawn through OpenGL ES 3.0 gives the frame the desktop GL run gives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/ImageIo.h"
#include "tests/support/TestWorld.h"

namespace {

std::string RunGearstrike(const std::string& args, int& code) {
  const std::string cmd = std::string(GS_GEARSTRIKE_EXE) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(GlesOption, HeadlessFrameMatchesTheDesktopOne) {
  auto frame = [](bool gles, std::string& log) -> std::optional<eng::gfx::Image> {
    gs::test::TempDir data, shots;
    int code = -1;
    log = RunGearstrike("--headless --frames 40 --verbose --data-dir " + data.path().string() +
                            " --screenshots " + shots.path().string() + (gles ? " --gles" : ""),
                        code);
    if (code != 0) return std::nullopt;
    return eng::gfx::ReadPng((shots.path() / "frame_40.png").string());
  };
  std::string desktopLog, esLog;
  const auto desktop = frame(false, desktopLog);
  if (!desktop && desktopLog.find("null backend") != std::string::npos) GTEST_SKIP() << desktopLog;
  ASSERT_TRUE(desktop) << desktopLog;
  const auto es = frame(true, esLog);
  ASSERT_TRUE(es) << esLog;
  EXPECT_NE(esLog.find("GLES"), std::string::npos) << esLog;
  EXPECT_EQ(desktopLog.find("GLES"), std::string::npos) << desktopLog;
  ASSERT_EQ(es->width, desktop->width);
  ASSERT_EQ(es->height, desktop->height);
  int worst = 0;
  for (size_t i = 0; i < es->rgba.size(); ++i)
    worst = std::max(worst, std::abs(es->rgba[i] - desktop->rgba[i]));
  EXPECT_LE(worst, 8);
}

}  // namespace
