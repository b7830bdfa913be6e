// The phone's API: the same frames drawn through an OpenGL ES 3.0 context and a desktop GL 3.3
// one, offscreen, must match pixel for pixel within a small tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/render/ImageIo.h"
#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

using namespace eng::gfx;
using gs::test::At;
using gs::test::FrontCamera;

namespace {

constexpr int kW = 270, kH = 480;

struct Difference {
  int max = 0;      // largest channel difference, 0..255
  double mean = 0;  // mean channel difference over the frame
  int worstX = 0, worstY = 0;
};

// Both images must have the same size, since the loop bounds and the index come from a alone; the
// test asserts this for the two devices first. A pair of empty images would make the mean zero
// divided by zero.
Difference Compare(const Image& a, const Image& b) {
  Difference d;
  uint64_t sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 4; ++c) {
        // Four bytes a pixel, row by row: the first channel of pixel (2, 1) in a frame 270 wide is
        // at (1 * 270 + 2) * 4 = 1088.
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4 +
            static_cast<size_t>(c);
        const int diff = std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
        sum += static_cast<uint64_t>(diff);
        if (diff > d.max) {
          d.max = diff;
          d.worstX = x;
          d.worstY = y;
        }
      }
  d.mean = static_cast<double>(sum) / static_cast<double>(a.rgba.size());
  return d;
}

// Every program the backend has: the three materials, blob shadows, both particle shapes,
// pictures with a radial fill, outlined text, and the weather filters over the 3D part.
void DrawEverything(RenderDevice& d) {
  d.DrawMesh(d.primitives().plane, At({0, -1.2f, 2}, 8.0f), {0.55f, 0.7f, 0.4f, 1}, MaterialKind::Lit);
  d.DrawMesh(d.primitives().box, At({-0.9f, 0, 0.5f}, 0.9f), {0.9f, 0.3f, 0.1f, 1}, MaterialKind::Flat);
  d.DrawMesh(d.primitives().sphere, At({0.9f, 0, 0.5f}, 1.0f), {0.3f, 0.5f, 0.95f, 1}, MaterialKind::Lit);
  d.DrawMesh(d.primitives().sphere, At({0, 1.2f, 1}, 0.5f), {1, 0.9f, 0.2f, 1}, MaterialKind::Unlit);
  // The only mesh here with an alpha below 1, so the blending of meshes is compared as well.
  d.DrawMesh(d.primitives().box, At({0, -0.5f, -1}, 0.4f), {0.2f, 0.9f, 0.9f, 0.5f}, MaterialKind::Flat);
  d.DrawBlobShadow({-0.9f, -1.2f, 0.5f}, 0.8f, 0.5f);
  d.DrawBlobShadow({0.9f, -1.2f, 0.5f}, 0.8f, 0.5f);
  d.DrawParticle({0, 0.4f, -0.5f}, 0.6f, {1, 0.6f, 0.2f, 0.8f}, ParticleShape::Soft);
  d.DrawParticle({0.5f, 0.8f, -0.5f}, 0.3f, {1, 1, 1, 1}, ParticleShape::Square, 30);
  d.DrawUiRect({10, 10, 80, 80}, {1, 0.5f, 0, 1}, d.FindPicture("circle"), 0.6f, FillDirection::Radial);
  d.DrawUiRect({100, 20, 150, 50}, {1, 1, 1, 0.9f}, d.FindPicture("rounded_rect"), 0.7f,
               FillDirection::LeftToRight);
  d.DrawText("GREAT x3", {kW / 2.0f, kH - 80.0f}, 40, {1, 0.9f, 0.3f, 1}, TextAlign::Center,
             glm::vec4(0, 0, 0, 1));
}

// Keeps one desktop and one GLES device for the whole suite. A missing desktop device skips the
// tests, while a missing GLES device next to a working desktop one fails them.
class Gles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDesktop = gs::test::MakeRenderDevice(BackendKind::Offscreen, kW, kH, sWhyNot);
    // Returning here leaves sGles empty too, but SetUp skips on the missing desktop device before
    // it looks at the other.
    if (!sDesktop) return;
    DeviceConfig config = gs::test::RenderConfig(BackendKind::Offscreen, kW, kH);
    config.gles = true;
    auto result = RenderDevice::Create(config);
    sGles = std::move(result.device);
    sGlesError = result.error;
  }
  static void TearDownTestSuite() {
    sGles.reset();
    sDesktop.reset();
  }
  void SetUp() override {
    if (!sDesktop) GTEST_SKIP() << "no offscreen GL at all: " << sWhyNot;
    // Where desktop GL runs offscreen, GLES must too (Mesa offers both on every driver).
    ASSERT_TRUE(sGles) << sGlesError;
  }

  // draw is a plain function pointer, so a lambda passed here cannot capture anything. The filter
  // is switched off again after the frame so that the next one does not inherit it, and both
  // devices get the same filter arguments.
  static Image Frame(RenderDevice& device, void (*draw)(RenderDevice&), Filter filter) {
    device.SetFilter(filter, 1.5f);
    device.BeginFrame(FrontCamera(device, gs::test::kFixedSceneBlue));
    draw(device);
    device.EndFrame();
    device.SetFilter(Filter::None, 0);
    return device.ReadPixels();
  }

  static inline std::unique_ptr<RenderDevice> sDesktop, sGles;
  static inline std::string sWhyNot, sGlesError;
};

// The name becomes part of the test's name, which gtest limits to letters, digits and underscores,
// and of the saved picture's file name.
struct SceneCase {
  void (*draw)(RenderDevice&);
  Filter filter;
  const char* name;
};
class GlesScene : public Gles, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(GlesScene, MatchesTheDesktopFrame) {
  const SceneCase c = GetParam();
  const Image desktop = Frame(*sDesktop, c.draw, c.filter);
  const Image es = Frame(*sGles, c.draw, c.filter);
  ASSERT_EQ(es.width, desktop.width);
  ASSERT_EQ(es.height, desktop.height);
  const Difference d = Compare(desktop, es);
  std::printf("gles vs desktop, %s: max channel difference %d, mean %.4f (of 255)\n", c.name, d.max, d.mean);
  // Same rasteriser rules on both APIs; only rounding in the shaders may differ.
  EXPECT_LE(d.max, 8) << c.name << ": worst pixel (" << d.worstX << ", " << d.worstY << ")";
  // A frame has 270 * 480 * 4 = 518400 channel values, so the total difference must stay under
  // 259200. This catches a slight shift over the whole frame that the limit of 8 for a single
  // channel would let pass.
  EXPECT_LT(d.mean, 0.5) << c.name;
  // Two blank frames would match perfectly, so the scene must also differ clearly from a frame in
  // which nothing is drawn.
  const Image blank = Frame(
      *sGles, [](RenderDevice&) {}, Filter::None);
  EXPECT_GT(Compare(es, blank).mean, 10.0) << c.name << ": the scene is missing from the frame";
  // A picture is written only when the variable is set; its value is taken as the directory.
  if (const char* dir = std::getenv("GS_GLES_SHOTS")) WritePng(std::string(dir) + "/" + c.name + ".png", es);
}

INSTANTIATE_TEST_SUITE_P(Frames, GlesScene,
                         ::testing::Values(SceneCase{gs::test::DrawFixedScene, Filter::None, "fixed_scene"},
                                           SceneCase{DrawEverything, Filter::None, "every_program"},
                                           SceneCase{DrawEverything,
                                                     Filter::Snow | Filter::Crystal | Filter::FlagWave |
                                                         Filter::Rain,
                                                     "every_filter"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
