// The host's choice of render and sound backends, and the real start-up drawn offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/Backends.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/GameScenario.h"

using gs::app::GameOptions;

namespace {
// Either variable is enough, and only its presence counts, not its content.
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
}  // namespace

TEST(RenderSystemHost, PlainRunWithoutADisplayBecomesTheHeadlessDemo) {
  if (HasDisplay()) GTEST_SKIP() << "a display is there: a plain run would open a window";
  GameOptions options;
  // OpenDisplay takes the options by reference and writes its choice back into them, which is what
  // the next checks read.
  gs::app::HostDisplay display = gs::app::OpenDisplay(options);
  EXPECT_TRUE(options.headless);
  EXPECT_GT(options.autoplay, 0);
  ASSERT_NE(display.device, nullptr);
  EXPECT_EQ(display.device->backend(), eng::gfx::BackendKind::Null) << "no screenshots asked: nothing drawn";
}

TEST(RenderSystemHost, HeadlessScreenshotsDrawTheMainScreenOffscreen) {
  gs::test::TempDir shots;
  GameOptions options;
  options.headless = true;
  options.frames = 120;
  options.screenshots = shots.path().string();
  gs::app::HostDisplay display = gs::app::OpenDisplay(options);
  ASSERT_NE(display.device, nullptr);
  if (display.device->backend() != eng::gfx::BackendKind::Offscreen)
    GTEST_SKIP() << "no offscreen renderer here";
  // Asking for headless frames must not turn the run into the bot's demo, which would leave the
  // main screen.
  EXPECT_EQ(options.autoplay, 0);

  gs::test::GameScenario game;
  // The renderer and sound are handed over before Start, so the first scene already comes up with
  // them.
  game.Install([&](eng::Engine& engine) { gs::app::InstallRenderAndAudio(engine, options, display); });
  ASSERT_TRUE(game.Start());
  ASSERT_NE(eng::AudioSystem::Instance(), nullptr);
  EXPECT_NE(eng::AudioSystem::Instance()->nullDevice(), nullptr) << "headless runs are silent";
  game.world().Frames(5);
  // The file is named after options.frames, hence frame_120, although this test does not itself
  // step the game 120 times.
  ASSERT_TRUE(gs::app::WriteFinalScreenshot(options));
  EXPECT_TRUE(std::filesystem::exists(shots.path() / "frame_120.png"));

  // The main screen is a picture, not a cleared frame: the stage, the grid, the panels.
  const eng::gfx::Image img = eng::RenderSystem::Instance()->device().ReadPixels();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  std::set<uint32_t> colours;
  // Every seventh pixel each way gives 78 columns by 138 rows, plenty for counting colours.
  for (int y = 0; y < img.height; y += 7)
    for (int x = 0; x < img.width; x += 7) {
      const glm::vec4 c = img.At(x, y);
      // Packs each channel into five bits, so 0.5 becomes 15 and 1.0 becomes 31. Nearly equal
      // shades fall together, and a faint gradient cannot pass for a full picture.
      colours.insert((static_cast<uint32_t>(c.r * 31) << 10) | (static_cast<uint32_t>(c.g * 31) << 5) |
                     static_cast<uint32_t>(c.b * 31));
    }
  EXPECT_GT(colours.size(), 40u);
  EXPECT_GT(eng::RenderSystem::Instance()->Stats().instances, 50u)
      << "the battle stands behind the main panel";
  // Screen and render settings are shared by the whole process, so they are put back for the tests
  // that follow.
  eng::Screen::ResetToDefaults();
  eng::RenderSettings::ResetToDefaults();
}
