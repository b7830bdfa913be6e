/*
 * Draws small frames through an offscreen RenderDevice and checks the pixels read back. Tests in
 * the shared fixture use one device per suite and mostly go through Frame, which begins a frame,
 * runs the test's drawing, ends it and returns the image; tests of creation settings build their
 * own device. They probe single pixels, count bright or changed ones, or compare two frames of the
 * same scene. Image rows run from the top, and a pixel that still has the clear colour is taken as
 * a sign that nothing was drawn there. Where no offscreen device can be made the tests skip.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/support/TestWorld.h"

using namespace eng::gfx;
using gs::test::At;
using gs::test::FrontCamera;

namespace {

constexpr int kW = 270, kH = 480;

std::string Str(const glm::vec4& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Green counts most. The usual clear blue comes to 0.3 * 0.1 + 0.59 * 0.2 + 0.11 * 0.85 = 0.24,
// well under the 0.8 that FindBright asks for by default.
float Luma(const glm::vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Alpha is not compared, so a test that cares about it has to check it separately. The tolerance
// applies to each colour channel on its own.
bool Near(const glm::vec4& a, const glm::vec4& b, float tolerance = 0.03f) {
  return glm::all(glm::lessThan(glm::abs(glm::vec3(a) - glm::vec3(b)), glm::vec3(tolerance)));
}

// Bright pixels inside a rect, and their bounding box.
struct Bright {
  int count = 0;
  // With no bright pixel the box keeps these inverted start values, so count has to be checked
  // before the corners are used.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Bright FindBright(const Image& img, int x, int y, int w, int h, float above = 0.8f) {
  Bright b;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (Luma(img.At(i, j)) > above) {
        ++b.count;
        b.x0 = std::min(b.x0, i);
        b.y0 = std::min(b.y0, j);
        b.x1 = std::max(b.x1, i);
        b.y1 = std::max(b.y1, j);
      }
  return b;
}

// One device per suite: starting a context and compiling shaders on a software rasteriser is
// the slow part. Each test starts from the default size with no filter.
class Offscreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDevice = gs::test::MakeRenderDevice(BackendKind::Offscreen, kW, kH, sWhyNot);
  }
  static void TearDownTestSuite() { sDevice.reset(); }
  void SetUp() override {
    if (!sDevice) GTEST_SKIP() << sWhyNot;
    mDevice = sDevice.get();
    mDevice->Resize(kW, kH);
    mDevice->SetFilter(Filter::None, 0);
  }
  // The default clear colour is the blue that the tests spell out again as {0.1, 0.2, 0.85}; if
  // only one of them changes, the probes for untouched pixels fail.
  Image Frame(const std::function<void(RenderDevice&)>& draw, glm::vec4 clear = {0.1f, 0.2f, 0.85f, 1.0f}) {
    mDevice->BeginFrame(FrontCamera(*mDevice, clear));
    draw(*mDevice);
    mDevice->EndFrame();
    return mDevice->ReadPixels();
  }
  static inline std::unique_ptr<RenderDevice> sDevice;
  static inline std::string sWhyNot;
  RenderDevice* mDevice = nullptr;
};

TEST_F(Offscreen, FixedSceneHasTheBoxTheRectTheTextAndTheClearColour) {
  const glm::vec4 blue{0.1f, 0.2f, 0.85f, 1.0f};
  const Image img = Frame(gs::test::DrawFixedScene, blue);
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  const glm::vec4 centre = img.At(kW / 2, kH / 2);
  EXPECT_GT(centre.r, 0.5f);
  EXPECT_LT(centre.g, 0.25f);
  EXPECT_LT(centre.b, 0.25f);
  EXPECT_TRUE(Near(img.At(kW - 25, 25), {0.1f, 0.85f, 0.2f, 1})) << Str(img.At(kW - 25, 25));
  EXPECT_TRUE(Near(img.At(20, 20), blue)) << Str(img.At(20, 20));
  // Near leaves alpha out, so the opaque clear is checked here, and exactly.
  EXPECT_EQ(img.At(20, 20).a, 1.0f);
  const Bright text = FindBright(img, 0, kH - 70, kW, 70);
  EXPECT_GT(text.count, 150);
  EXPECT_EQ(FindBright(img, 0, 60, 60, 60).count, 0);  // nothing bright where nothing was drawn

  gs::test::TempDir dir;
  const auto path = (dir.path() / "scene.png").string();
  ASSERT_TRUE(mDevice->Screenshot(path));
  std::ifstream png(path, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of one.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_FALSE(mDevice->Screenshot((dir.path() / "no_such_dir" / "x.png").string()));
}

// Light straight into the face the camera sees, or from behind the box: the normals must agree.
struct LightCase {
  MaterialKind material;
  // Mesh ids come from a device, and the test parameters are built before the suite has one, so a
  // case names the member to read instead of holding an id.
  MeshId PrimitiveMeshes::*mesh;
  const char* name;
};
class OffscreenLight : public Offscreen, public ::testing::WithParamInterface<LightCase> {};

TEST_P(OffscreenLight, FacesTowardsTheLightAreBrighter) {
  const auto [material, mesh, name] = GetParam();
  auto shade = [&](glm::vec3 light) {
    mDevice->BeginFrame([&] {
      FrameParams p = FrontCamera(*mDevice);
      p.lightDirection = light;
      return p;
    }());
    mDevice->DrawMesh(mDevice->primitives().*mesh, At({0, 0, 0}, 1.5f), {0.8f, 0.8f, 0.8f, 1}, material);
    mDevice->EndFrame();
    return Luma(mDevice->ReadPixels().At(kW / 2, kH / 2));
  };
  const float lit = shade({0, 0, 1});    // travelling away from the camera onto the front face
  const float dark = shade({0, 0, -1});  // hitting the back
  // Both shades come from the same pixel, mesh and colour, so only the light's direction can
  // explain the gap. A flipped normal would turn the order round.
  EXPECT_GT(lit, dark + 0.3f) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Materials, OffscreenLight,
    ::testing::Values(LightCase{MaterialKind::Flat, &PrimitiveMeshes::box, "flat_box"},
                      LightCase{MaterialKind::Lit, &PrimitiveMeshes::box, "lit_box"},
                      LightCase{MaterialKind::Flat, &PrimitiveMeshes::sphere, "flat_sphere"},
                      LightCase{MaterialKind::Lit, &PrimitiveMeshes::sphere, "lit_sphere"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Offscreen, UnlitIgnoresTheLight) {
  const Image img = Frame([](RenderDevice& d) {
    d.DrawMesh(d.primitives().sphere, At({0, 0, 0}, 1.5f), {0.2f, 0.9f, 1.0f, 1}, MaterialKind::Unlit);
  });
  EXPECT_TRUE(Near(img.At(kW / 2, kH / 2), {0.2f, 0.9f, 1.0f, 1}, 0.02f));
}

TEST_F(Offscreen, ThePlaneIsSeenFromAboveAndCulledFromBelow) {
  auto look = [&](float eyeY) {
    mDevice->BeginFrame([&] {
      FrameParams p = FrontCamera(*mDevice);
      // The eye stands 1 unit back as well as 3 up or down, so the view is not exactly vertical,
      // where it would run parallel to the up axis.
      p.view = MakeView({0, eyeY, -1.0f}, {0, 0, 0});
      return p;
    }());
    mDevice->DrawMesh(mDevice->primitives().plane, At({0, 0, 0}, 4.0f), {1, 1, 0, 1}, MaterialKind::Unlit);
    mDevice->EndFrame();
    return mDevice->ReadPixels().At(kW / 2, kH / 2);
  };
  EXPECT_TRUE(Near(look(3.0f), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(look(-3.0f), {0.1f, 0.2f, 0.85f, 1}));
}

TEST_F(Offscreen, NearerMeshesHideFartherOnes) {
  // The sphere is submitted last, so plain drawing order would leave red in the middle; green
  // there needs the depth comparison.
  const Image img = Frame([](RenderDevice& d) {
    d.DrawMesh(d.primitives().box, At({0, 0, -1}, 0.5f), {0, 1, 0, 1},
               MaterialKind::Unlit);  // near, drawn first
    d.DrawMesh(d.primitives().sphere, At({0, 0, 1}, 2.0f), {1, 0, 0, 1}, MaterialKind::Unlit);
  });
  EXPECT_TRUE(Near(img.At(kW / 2, kH / 2), {0, 1, 0, 1}));
}

// Probes are offsets into the rect. A fill of 0.3 from the left covers x from 0 to 30, so 20 is
// filled and 40 is not; from the right it covers 70 to 100. The radial probes fit a clockwise
// sweep from the top: (25, 75) sits at 0.625 of the turn, filled at 0.7 but not at 0.25, and (25,
// 30) at about 0.86 is still empty at 0.7.
struct FillCase {
  FillDirection direction;
  float amount;
  glm::ivec2 filled, empty;  // probe points inside a 100 x 100 rect at (50, 50)
  const char* name;
};
class OffscreenFill : public Offscreen, public ::testing::WithParamInterface<FillCase> {};

TEST_P(OffscreenFill, KeepsTheNamedPart) {
  const FillCase c = GetParam();
  const Image img = Frame([&](RenderDevice& d) {
    d.DrawUiRect({50, 50, 100, 100}, {1, 1, 1, 1}, {}, c.amount, c.direction);
  });
  EXPECT_TRUE(Near(img.At(50 + c.filled.x, 50 + c.filled.y), {1, 1, 1, 1})) << c.name;
  EXPECT_TRUE(Near(img.At(50 + c.empty.x, 50 + c.empty.y), {0.1f, 0.2f, 0.85f, 1})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Directions, OffscreenFill,
    ::testing::Values(FillCase{FillDirection::LeftToRight, 0.3f, {20, 50}, {40, 50}, "left_to_right"},
                      FillCase{FillDirection::RightToLeft, 0.3f, {80, 50}, {60, 50}, "right_to_left"},
                      FillCase{FillDirection::BottomToTop, 0.3f, {50, 80}, {50, 60}, "bottom_to_top"},
                      FillCase{FillDirection::TopToBottom, 0.3f, {50, 20}, {50, 40}, "top_to_bottom"},
                      FillCase{FillDirection::Radial, 0.25f, {75, 25}, {25, 75}, "radial_quarter"},
                      FillCase{FillDirection::Radial, 0.7f, {25, 75}, {25, 30}, "radial_most"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Offscreen, PicturesAreTintedAndKeepTheirShape) {
  const Image img = Frame([](RenderDevice& d) {
    // The disc has its centre at (60, 60) and a radius of 50, so the probe at (13, 13), about 66
    // away, is inside the rect but outside the disc.
    d.DrawUiRect({10, 10, 100, 100}, {1, 0.5f, 0, 1}, d.FindPicture("circle"));
    d.DrawUiRect({10, 150, 200, 60}, {1, 1, 1, 1}, d.FindPicture("rounded_rect"));
  });
  EXPECT_TRUE(Near(img.At(60, 60), {1, 0.5f, 0, 1}));          // disc centre, tinted
  EXPECT_TRUE(Near(img.At(13, 13), {0.1f, 0.2f, 0.85f, 1}));   // outside the disc
  EXPECT_TRUE(Near(img.At(110, 180), {1, 1, 1, 1}));           // middle of the wide button
  EXPECT_TRUE(Near(img.At(200, 180), {1, 1, 1, 1}));           // near its right edge: sliced, not stretched
  EXPECT_TRUE(Near(img.At(11, 151), {0.1f, 0.2f, 0.85f, 1}));  // the rounded corner is cut
}

TEST_F(Offscreen, TextIsAnchoredByItsAlignmentAndOutlined) {
  const glm::vec2 anchor{kW / 2.0f, kH / 2.0f};
  const Image img = Frame(
      [&](RenderDevice& d) {
        d.DrawText("GREAT", anchor, 40, {1, 1, 1, 1}, TextAlign::Center, glm::vec4(0, 0, 0, 1));
      },
      {0.5f, 0.5f, 0.5f, 1});
  const Bright b = FindBright(img, 0, 0, kW, kH);
  ASSERT_GT(b.count, 200);
  EXPECT_NEAR((b.x0 + b.x1) / 2.0f, anchor.x, 3.0f);
  EXPECT_NEAR((b.y0 + b.y1) / 2.0f, anchor.y, 6.0f);
  const glm::vec2 size = mDevice->MeasureText("GREAT", 40);
  EXPECT_NEAR(static_cast<float>(b.x1 - b.x0), size.x, 8.0f);
  // The black outline hugs the letters: dark pixels just outside the bright ones.
  int dark = 0;
  for (int x = b.x0 - 3; x <= b.x1 + 3; ++x)
    for (int y = b.y0 - 3; y <= b.y1 + 3; ++y) dark += Luma(img.At(x, y)) < 0.15f ? 1 : 0;
  EXPECT_GT(dark, 100);
  // The same text without an outline is the control. Smoothed letter edges mix white with the 0.5
  // grey behind them and so stay far above 0.15, which ties the dark pixels counted before to the
  // outline.
  const Image plain = Frame(
      [&](RenderDevice& d) {
        d.DrawText("GREAT", anchor, 40, {1, 1, 1, 1}, TextAlign::Center);
      },
      {0.5f, 0.5f, 0.5f, 1});
  int plainDark = 0;
  for (int x = b.x0 - 3; x <= b.x1 + 3; ++x)
    for (int y = b.y0 - 3; y <= b.y1 + 3; ++y) plainDark += Luma(plain.At(x, y)) < 0.15f ? 1 : 0;
  EXPECT_EQ(plainDark, 0);  // no dark fringe without an outline
}

TEST_F(Offscreen, BlobShadowDarkensTheGroundUnderItsCentreOnly) {
  auto ground = [](RenderDevice& d) {
    d.DrawMesh(d.primitives().plane, At({0, -1, 0}, 20.0f), {0.9f, 0.9f, 0.9f, 1}, MaterialKind::Unlit);
  };
  const Image without = Frame(ground);
  const Image with = Frame([&](RenderDevice& d) {
    ground(d);
    d.DrawBlobShadow({0, -1, 2}, 0.8f, 0.5f);
  });
  // The camera looks along +Z from above the ground; find the shadow's centre on screen.
  const glm::mat4 vp = FrontCamera(*mDevice).projection * FrontCamera(*mDevice).view;
  // The point goes the way of a vertex: to clip space, divided by w, then from -1..1 to pixels. An
  // x of 0 lands on column 135. The y is flipped because image rows count downward while clip
  // space points up.
  const glm::vec4 clip = vp * glm::vec4(0, -1, 2, 1);
  const int sx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
  const int sy = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kH);
  EXPECT_LT(Luma(with.At(sx, sy)), Luma(without.At(sx, sy)) - 0.2f);
  // A spot 100 pixels to the left must be the same in both frames, so a shadow that darkened the
  // whole ground would fail.
  EXPECT_TRUE(Near(with.At(sx - 100, sy), without.At(sx - 100, sy), 0.01f));
}

TEST_F(Offscreen, ParticlesFaceTheCamera) {
  const Image img = Frame([](RenderDevice& d) {
    d.DrawParticle({0, 0, 0}, 1.0f, {1, 1, 0, 1}, ParticleShape::Square, 0);
    d.DrawParticle({0, 0, 0}, 1.0f, {1, 1, 0, 1}, ParticleShape::Square, 0);
  });
  EXPECT_TRUE(Near(img.At(kW / 2, kH / 2), {1, 1, 0, 1}));
}

class OffscreenFilter : public Offscreen, public ::testing::WithParamInterface<Filter> {};

// The rect is drawn in the same frame as the box, so its unchanged pixel shows that the filter
// reaches the scene and leaves the UI alone.
TEST_P(OffscreenFilter, ChangesTheSceneButNotTheUi) {
  auto scene = [](RenderDevice& d) {
    d.DrawMesh(d.primitives().box, At({0, 0, 0}, 1.5f), {0.9f, 0.2f, 0.1f, 1});
    d.DrawUiRect({0, 0, 40, 40}, {0, 1, 0, 1});
  };
  const Image plain = Frame(scene);
  mDevice->SetFilter(GetParam(), 2.0f);
  const Image filtered = Frame(scene);
  mDevice->SetFilter(Filter::None, 0);
  int changed = 0;
  // Every second pixel each way gives 135 * 240 = 32400 samples; more than 200 of them must change
  // by 0.02 or more in some channel.
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) changed += Near(plain.At(x, y), filtered.At(x, y), 0.02f) ? 0 : 1;
  EXPECT_GT(changed, 200);
  EXPECT_TRUE(Near(filtered.At(20, 20), {0, 1, 0, 1}, 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Weather, OffscreenFilter,
                         ::testing::Values(Filter::Snow, Filter::Crystal, Filter::FlagWave, Filter::Rain,
                                           Filter::Crystal | Filter::FlagWave),
                         [](const auto& info) {
                           return "mask" + std::to_string(static_cast<int>(info.param));
                         });

TEST_F(Offscreen, FrameFollowsResize) {
  mDevice->Resize(64, 32);
  const Image img = Frame([](RenderDevice&) {});
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 32);
  EXPECT_TRUE(Near(img.At(63, 31), {0.1f, 0.2f, 0.85f, 1}));
}

// Pixels along a row across a turned box's slanted edge whose colour is neither the box's red
// nor the clear blue: only multisampling makes them.
int BlendedEdgePixels(RenderDevice& d) {
  d.BeginFrame(FrontCamera(d));
  d.DrawMesh(d.primitives().box, glm::rotate(At({0, 0, 0}, 1.6f), glm::radians(30.0f), glm::vec3(0, 0, 1)),
             {0.9f, 0.1f, 0.1f, 1}, MaterialKind::Unlit);
  d.EndFrame();
  const Image img = d.ReadPixels();
  int blended = 0;
  for (int y = img.height / 2 - 40; y < img.height / 2 + 40; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::vec4 c = img.At(x, y);
      // The unlit material keeps the box one flat red, so a pixel outside both tolerances is a mix
      // of box and background.
      if (!Near(c, {0.9f, 0.1f, 0.1f, 1}, 0.05f) && !Near(c, {0.1f, 0.2f, 0.85f, 1}, 0.05f)) ++blended;
    }
  return blended;
}

TEST(OffscreenMsaa, ASoftwareRendererDrawsHardEdgesUnlessMultisamplingIsAskedThere) {
  std::string why;
  // The sample count is given when a device is created, so the test makes its own instead of using
  // a shared one. On a GPU it ends early with a check of its own; the rest concerns software
  // renderers.
  auto plain = gs::test::MakeRenderDevice(BackendKind::Offscreen, kW, kH, why, 4);
  if (!plain) GTEST_SKIP() << why;
  if (!plain->softwareRenderer()) {
    EXPECT_GE(plain->msaaSamples(), 2) << "a GPU keeps the asked multisampling";
    return;
  }
  EXPECT_EQ(plain->msaaSamples(), 0);
  EXPECT_EQ(BlendedEdgePixels(*plain), 0);
  plain.reset();

  DeviceConfig config = gs::test::RenderConfig(BackendKind::Offscreen, kW, kH);
  config.msaaSamples = 4;
  config.msaaOnSoftware = true;
  auto asked = RenderDevice::Create(config);
  ASSERT_TRUE(asked.device) << asked.error;
  EXPECT_GE(asked.device->msaaSamples(), 2);
  EXPECT_GT(BlendedEdgePixels(*asked.device), 0);
}

// The built-in shapes are drawn from shared tables, a mesh of the game's own through instancing:
// the same shapes in the same places look the same either way, across more parts than one row of
// the part table holds, turned, stretched, in every material, some see-through.
TEST_F(Offscreen, SharedShapesLookLikeTheSameMeshesDrawnOnTheirOwn) {
  const PrimitiveMeshes& p = mDevice->primitives();
  // builtIn, data and own list the shapes in the same order, so index k means the same shape in
  // all three. Reordering one alone would compare different shapes.
  const MeshId builtIn[] = {p.box, p.sphere, p.capsule, p.cylinder, p.cone};
  const MeshData data[] = {MakeBox(), MakeSphere(), MakeCapsule(), MakeCylinder(), MakeCone()};
  MeshId own[5];
  for (int k = 0; k < 5; ++k) own[k] = mDevice->CreateMesh(data[k]);
  auto crowd = [&](const MeshId* meshes) {
    return Frame([&](RenderDevice& d) {
      // 450 parts fill 25 columns and 18 rows at steps of 0.18. Every eleventh one, 41 in all, is
      // half see-through.
      for (int i = 0; i < 450; ++i) {
        const glm::vec3 at(static_cast<float>(i % 25) * 0.18f - 2.2f,
                           static_cast<float>(i / 25) * 0.18f - 1.6f, static_cast<float>(i % 7) * 0.05f);
        // glm adds each step on the right, so a vertex is scaled first, then turned, then moved.
        // The uneven scale therefore stretches the shape along its own axes.
        glm::mat4 m =
            glm::rotate(At(at), 0.3f * static_cast<float>(i), glm::normalize(glm::vec3(1, 2, 0.5f)));
        m = glm::scale(m, glm::vec3(0.35f, 0.3f + 0.01f * static_cast<float>(i % 9), 0.4f));
        const float alpha = i % 11 == 0 ? 0.5f : 1.0f;
        d.DrawMesh(meshes[i % 5], m, {0.3f + 0.1f * static_cast<float>(i % 7), 0.6f, 0.2f, alpha},
                   static_cast<MaterialKind>(i % kMaterialKindCount));
      }
    });
  };
  const Image shared = crowd(builtIn);
  // Taken before the second crowd is drawn, because Stats is asked again further down for that
  // frame's numbers.
  const RenderStats sharedStats = mDevice->Stats();
  const Image alone = crowd(own);
  for (MeshId m : own) mDevice->DestroyMesh(m);
  ASSERT_FALSE(shared.empty());
  EXPECT_EQ(sharedStats.triangles, mDevice->Stats().triangles) << "every part at full detail";
  EXPECT_EQ(sharedStats.instances, 450u);
  int differing = 0;
  for (int y = 0; y < shared.height; ++y)
    for (int x = 0; x < shared.width; ++x) differing += Near(shared.At(x, y), alone.At(x, y), 0.01f) ? 0 : 1;
  EXPECT_EQ(differing, 0);
  int drawn = 0;
  for (int y = 0; y < shared.height; ++y)
    for (int x = 0; x < shared.width; ++x) drawn += Near(shared.At(x, y), {0.1f, 0.2f, 0.85f, 1}) ? 0 : 1;
  // The frames must also show something: more than a quarter of the 129600 pixels have to differ
  // from the clear colour, so two empty frames cannot pass.
  EXPECT_GT(drawn, shared.width * shared.height / 4);
}

// A frame handed to the rasteriser in many small pieces looks exactly like one handed over whole:
// overlapping solid and see-through meshes, shadows and text across the pieces.
TEST(OffscreenPieces, AFrameDrawnInPiecesMatchesTheWholeFrame) {
  // Each call builds its own device, since the piece size is part of the configuration, and reads
  // the image while that device is still alive. On failure it returns an empty image and leaves
  // the reason in why.
  auto frame = [](int flushTriangles, std::string& why) {
    DeviceConfig config = gs::test::RenderConfig(BackendKind::Offscreen, kW, kH);
    config.flushTriangles = flushTriangles;
    auto created = RenderDevice::Create(config);
    why = created.error;
    if (!created.device) return Image{};
    RenderDevice& d = *created.device;
    d.BeginFrame(FrontCamera(d));
    const PrimitiveMeshes& p = d.primitives();
    for (int i = 0; i < 40; ++i) {
      const glm::vec3 at(static_cast<float>(i % 8) * 0.45f - 1.6f, static_cast<float>(i / 8) * 0.5f - 1.0f,
                         static_cast<float>(i % 3) * 0.3f);
      const MeshId mesh = i % 3 == 0 ? p.box : i % 3 == 1 ? p.sphere : p.capsule;
      d.DrawMesh(mesh, At(at, 0.6f),
                 {0.2f + 0.02f * static_cast<float>(i), 0.5f, 0.3f, i % 5 == 0 ? 0.5f : 1.0f},
                 static_cast<MaterialKind>(i % kMaterialKindCount));
      d.DrawBlobShadow(at - glm::vec3(0, 0.3f, 0), 0.3f);
    }
    d.DrawText("12345", {20, 20}, 28, {1, 1, 1, 1});
    d.EndFrame();
    return d.ReadPixels();
  };
  std::string why;
  const Image whole = frame(0, why);
  if (whole.empty()) GTEST_SKIP() << why;
  int drawn = 0;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x) drawn += Near(whole.At(x, y), {0.1f, 0.2f, 0.85f, 1}) ? 0 : 1;
  EXPECT_GT(drawn, whole.width * whole.height / 10) << "the crowd is in the picture";
  const Image pieces = frame(30, why);
  // If the second device could not be created its image is empty, and the test stops here before
  // the bytes are compared.
  ASSERT_EQ(pieces.width, whole.width);
  ASSERT_EQ(pieces.height, whole.height);
  // The bytes are compared with no tolerance, alpha included: splitting a frame must change
  // neither the order of blending nor any rounding.
  EXPECT_TRUE(pieces.rgba == whole.rgba);
}

// A CPU rasteriser runs the raster threads the device asks for, not one per core: the env the
// driver reads must be set before its first context starts.
TEST(OffscreenThreads, ASoftwareRendererRunsTheRasterThreadsAsked) {
  auto created = RenderDevice::Create(gs::test::RenderConfig(BackendKind::Offscreen, kW, kH));
  if (!created.device) GTEST_SKIP() << created.error;
  if (!created.device->softwareRenderer()) GTEST_SKIP() << "not a CPU rasteriser";
  const char* asked = std::getenv("LP_NUM_THREADS");
  ASSERT_NE(asked, nullptr);
  int raster = 0;
  // Linux lists one directory per thread of this process here, and comm holds the thread's name.
  // Every matching thread in the process is counted, so the device has to be alive at this point,
  // and threads of another software context would count too.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    // With a start of 0, rfind can match only at the very beginning, which makes this a prefix
    // test.
    raster += name.rfind("llvmpipe-", 0) == 0 ? 1 : 0;
  }
  if (raster == 0) GTEST_SKIP() << "a CPU rasteriser without named raster threads";
  EXPECT_EQ(raster, std::atoi(asked));
}

}  // namespace
