/*
 * Runs whole frames through a render device and checks the counters, pixels and handles that come
 * back. The parameterised tests run on both Null and Offscreen, and a further test compares the
 * two directly, so the counts worked out without GL have to match what GL draws. DrawBoxes,
 * BusyFrame and SphereTriangles each record one complete frame, and Stats is read only after
 * EndFrame has closed it. Other tests cover detail levels, bad input, stale mesh handles, picture
 * registration, text measurement and the fallback from Window to Null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace eng::gfx;
using gs::test::At;
using gs::test::FrontCamera;
using gs::test::RenderConfig;

namespace {

// Counts must not depend on how many units are on screen, and GL must draw what Null predicts.
class DeviceBackends : public ::testing::TestWithParam<BackendKind> {};

RenderStats DrawBoxes(RenderDevice& d, int count) {
  d.BeginFrame(FrontCamera(d));
  for (int i = 0; i < count; ++i) {
    // Columns of 25 with a 0.2 step keep the 0.15 boxes apart: i = 499 is column 24, row 19, which
    // gives x = 2.3 and y = 1.8.
    const float x = static_cast<float>(i % 25) * 0.2f - 2.5f, y = static_cast<float>(i / 25) * 0.2f - 2.0f;
    d.DrawMesh(d.primitives().box, At({x, y, 2.0f}, 0.15f), {0.8f, 0.3f, 0.2f, 1});
  }
  d.EndFrame();
  return d.Stats();
}

// All boxes share one mesh, colour and default material, so 50 and 500 of them both fit in a
// single instanced draw. Instances and submissions still count each box.
TEST_P(DeviceBackends, DrawCallsDoNotGrowWithTheNumberOfBoxes) {
  GS_RENDER_DEVICE_OR_SKIP(device, GetParam(), 270, 480);
  const RenderStats few = DrawBoxes(*device, 50);
  const RenderStats many = DrawBoxes(*device, 500);
  EXPECT_EQ(few.drawCalls, 1u);
  EXPECT_EQ(many.drawCalls, few.drawCalls);
  EXPECT_EQ(few.instances, 50u);
  EXPECT_EQ(many.instances, 500u);
  EXPECT_EQ(many.triangles, 500u * device->MeshTriangles(device->primitives().box));
  EXPECT_EQ(many.submissions, 500u);
}

// A busy frame: three batches, shadows, particles, UI, text and a filter.
void BusyFrame(RenderDevice& d) {
  d.BeginFrame(FrontCamera(d));
  const auto& p = d.primitives();
  for (int i = 0; i < 30; ++i) {
    // A grid of six columns by five rows running away from the camera: i = 29 lands at x = 2.5, z
    // = 4. The spread in depth is what makes the spheres use more than one detail level.
    const glm::vec3 at{static_cast<float>(i % 6) - 2.5f, -1.0f, static_cast<float>(i / 6)};
    d.DrawMesh(p.box, At(at, 0.4f), {0.2f, 0.7f, 0.3f, 1}, MaterialKind::Flat);
    d.DrawMesh(p.sphere, At(at + glm::vec3(0, 0.5f, 0), 0.3f), {0.9f, 0.9f, 0.2f, 1}, MaterialKind::Lit);
    // Same mesh and material as the line above, but an alpha of 0.5 puts these spheres in a draw
    // call of their own.
    d.DrawMesh(p.sphere, At(at + glm::vec3(0, 1.0f, 0), 0.3f), {0.9f, 0.9f, 0.9f, 0.5f}, MaterialKind::Lit);
    d.DrawBlobShadow(at - glm::vec3(0, 0.2f, 0), 0.4f);
    d.DrawParticle(at + glm::vec3(0, 1.5f, 0), 0.2f, {1, 0.6f, 0.1f, 1});
  }
  // Two rects and one text are three submissions, yet they share one UI draw call.
  d.DrawUiRect({10, 10, 100, 40}, {1, 1, 1, 1}, d.FindPicture("rounded_rect"));
  d.DrawUiRect({10, 60, 40, 40}, {1, 1, 1, 1}, d.FindPicture("coin"), 0.6f, FillDirection::Radial);
  d.DrawText("Perfect", {135, 200}, 32, {1, 1, 1, 1}, TextAlign::Center, glm::vec4(0, 0, 0, 1));
  // Set before EndFrame, so the filter already counts in this frame's draw calls. It stays set on
  // the device afterwards.
  d.SetFilter(Filter::Snow, 1.5f);
  d.EndFrame();
}

TEST_P(DeviceBackends, CountsEveryKindOfWorkOncePerFrame) {
  GS_RENDER_DEVICE_OR_SKIP(device, GetParam(), 270, 480);
  BusyFrame(*device);
  const RenderStats s = device->Stats();
  // box/flat, sphere/lit, sphere/lit translucent, shadows, particles, filter, UI; the spheres of
  // the front row are large enough on screen for the full mesh, the others take the next level,
  // and both levels go in one draw.
  EXPECT_EQ(s.drawCalls, 7u);
  // Three mesh draws, one shadow and one particle for each of the 30 grid cells make 150
  // instances. UI and the filter add none.
  EXPECT_EQ(s.instances, 30u * 3 + 30 + 30);
  // The same 150 plus the two rects and the text give 153. The filter is a draw call but not a
  // submission.
  EXPECT_EQ(s.submissions, 30u * 5 + 3);
  // The filter stays on for the next frame until switched off.
  device->BeginFrame(FrontCamera(*device));
  device->EndFrame();
  // Nothing was recorded in this frame, so the one draw call is the snow filter left on by
  // BusyFrame.
  EXPECT_EQ(device->Stats().drawCalls, 1u);
  device->SetFilter(Filter::None, 0);
  device->BeginFrame(FrontCamera(*device));
  device->EndFrame();
  EXPECT_EQ(device->Stats(), RenderStats{});
}

// gtest expands the parameters when tests are registered at start-up, so the TEST_P further down
// also runs on both backends.
INSTANTIATE_TEST_SUITE_P(Backends, DeviceBackends,
                         ::testing::Values(BackendKind::Null, BackendKind::Offscreen),
                         [](const auto& info) { return std::string(BackendName(info.param)); });

// A picture made in code costs nothing until a frame shows it; a device that shows nothing never
// makes it, and a painter that gets the size wrong leaves the picture clear instead of failing.
TEST_P(DeviceBackends, PaintedPicturesAreMadeTheFirstTimeAFrameDrawsThem) {
  GS_RENDER_DEVICE_OR_SKIP(device, GetParam(), 64, 64);
  const bool shows = GetParam() != BackendKind::Null;
  const struct {
    const char* name;
    // A 16 x 16 RGBA picture needs exactly 1024 bytes; the other cases give 100 and 1028, one too
    // few and one too many.
    size_t bytes;  // what the painter gives
    bool drawnRed;
  } cases[] = {{"red", 16 * 16 * 4, true}, {"short", 100, false}, {"long", 16 * 16 * 4 + 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int painted = 0;
    // The painter keeps a reference to `painted`, which lives for one pass of this loop; both
    // frames that may call it run within that pass.
    const PictureId id = device->RegisterPicture(c.name, 16, 16, [&painted, bytes = c.bytes] {
      ++painted;
      std::vector<uint8_t> px(bytes, 255);
      // Clears green and blue and leaves red and alpha at 255. Each case's byte count is a
      // multiple of 4, so i + 1 stays inside the buffer.
      for (size_t i = 1; i < px.size(); i += 4) px[i] = px[i + 1] = 0;  // red
      return px;
    });
    ASSERT_TRUE(id);
    EXPECT_EQ(painted, 0);
    // The second frame shows that the painter is not called again, even after it gave a wrong
    // size.
    for (int frame = 0; frame < 2; ++frame) {
      FrameParams params = FrontCamera(*device);
      // Blue behind the rect tells the outcomes apart: a good picture turns the middle red, a
      // clear one lets the blue through.
      params.clearColour = {0, 0, 1, 1};
      device->BeginFrame(params);
      device->DrawUiRect({16, 16, 32, 32}, {1, 1, 1, 1}, id);
      device->EndFrame();
    }
    EXPECT_EQ(painted, shows ? 1 : 0);
    if (!shows) continue;
    const glm::vec4 middle = device->ReadPixels().At(32, 32);
    EXPECT_NEAR(middle.r, c.drawnRed ? 1.0f : 0.0f, 0.02f);
    EXPECT_NEAR(middle.b, c.drawnRed ? 0.0f : 1.0f, 0.02f);
  }
}

// Both devices get the same frame at the same size, so equal Stats also means Null picked the same
// detail level for each sphere. The final check keeps two empty results from passing.
TEST(RenderDeviceNull, ReportsWhatTheOffscreenBackendDraws) {
  GS_RENDER_DEVICE_OR_SKIP(gl, BackendKind::Offscreen, 270, 480);
  auto null = RenderDevice::CreateOrNull(RenderConfig(BackendKind::Null, 270, 480));
  BusyFrame(*gl);
  BusyFrame(*null);
  EXPECT_EQ(null->Stats(), gl->Stats());
  EXPECT_GT(gl->Stats().triangles, 0u);
}

// Level 0 is the full mesh and higher levels are coarser. Pairs such as 3.3 and 3.6, 7.4 and 7.7,
// or 13.0 and 13.3 pixels sit on either side of a switch, and an infinite or NaN radius falls back
// to the full mesh.
TEST(DetailLevel, CoarserMeshesOnlyWhereTheOutlineStaysWithinAPixel) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float radiusPixels;
    int level;
  } cases[] = {{0.0f, 3},  {2.0f, 3},  {3.3f, 3},   {3.6f, 2}, {7.4f, 2}, {7.7f, 1},
               {13.0f, 1}, {13.3f, 0}, {400.0f, 0}, {inf, 0},  {nan, 0}};
  for (const auto& c : cases) EXPECT_EQ(DetailLevelFor(c.radiusPixels), c.level) << c.radiusPixels;
}

// One sphere drawn with `model` in a frame of its own: the triangles the device drew for it.
uint32_t SphereTriangles(RenderDevice& d, glm::mat4 model) {
  d.BeginFrame(FrontCamera(d));
  d.DrawMesh(d.primitives().sphere, model, {1, 1, 1, 1}, MaterialKind::Lit);
  d.EndFrame();
  return d.Stats().triangles;
}

TEST(DetailLevel, SmallOrDistantRoundPartsTakeFewerTriangles) {
  auto d = RenderDevice::CreateOrNull(RenderConfig(BackendKind::Null, 540, 960));
  const uint32_t full = d->MeshTriangles(d->primitives().sphere);
  const uint32_t nearBig = SphereTriangles(*d, At({0, 0, 0}, 2.0f));
  const uint32_t farSmall = SphereTriangles(*d, At({0, 0, 60}, 0.2f));
  // Even behind the eye the sphere is counted, at full detail, so Stats does not leave out meshes
  // that are out of view.
  const uint32_t behind = SphereTriangles(*d, At({0, 0, -8}, 0.2f));  // behind the eye at z -5
  const uint32_t squashed = SphereTriangles(*d, glm::scale(At({0, 0, 0}), glm::vec3(2.0f, 0.01f, 0.01f)));
  EXPECT_EQ(nearBig, full);
  EXPECT_EQ(behind, full);
  EXPECT_EQ(squashed, full);  // the widest cross-section decides
  EXPECT_GT(farSmall, 0u);
  EXPECT_LE(farSmall * 8, full);
  // A box has one level.
  d->BeginFrame(FrontCamera(*d));
  // The same placement that gave the sphere a coarser mesh leaves the box at its 12 triangles.
  d->DrawMesh(d->primitives().box, At({0, 0, 60}, 0.2f), {1, 1, 1, 1});
  d->EndFrame();
  EXPECT_EQ(d->Stats().triangles, 12u);
}

// Bad calls are dropped one by one without spoiling the frame. A bad material or an unknown
// picture is replaced rather than dropped, and malformed UTF-8 still counts as a text submission.
TEST(RenderDeviceNull, SkipsBadHandlesAndBadInput) {
  auto d = RenderDevice::CreateOrNull(RenderConfig(BackendKind::Null));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  d->DrawMesh(d->primitives().box, glm::mat4(1), {1, 1, 1, 1});  // before BeginFrame
  d->BeginFrame({});
  d->DrawMesh(MeshId{}, glm::mat4(1), {1, 1, 1, 1});
  d->DrawMesh(MeshId{0xDEAD0042u}, glm::mat4(1), {1, 1, 1, 1});
  d->DrawMesh(d->primitives().box, glm::mat4(1), {1, 1, 1, 1}, static_cast<MaterialKind>(200));
  d->DrawUiRect({nan, 0, 10, 10}, {1, 1, 1, 1});
  d->DrawUiRect({0, 0, -5, 10}, {1, 1, 1, 1});
  d->DrawUiRect({0, 0, 10, 10}, {1, 1, 1, 1}, PictureId{9999});  // unknown picture: plain colour
  d->DrawBlobShadow({nan, 0, 0}, 1);
  d->DrawParticle({0, 0, 0}, -1, {1, 1, 1, 1});
  d->DrawText("\xff\xfe broken \xc3", {0, 0}, 20, {1, 1, 1, 1});
  d->DrawText("x", {0, 0}, nan, {1, 1, 1, 1});
  d->EndFrame();
  d->EndFrame();  // twice: ignored
  const RenderStats s = d->Stats();
  EXPECT_EQ(s.submissions, 3u);  // the box with a bad material (drawn flat), the plain rect, the text
  EXPECT_EQ(s.instances, 1u);
  // One draw for the box, and one for the rect and text together.
  EXPECT_EQ(s.drawCalls, 2u);
}

TEST(RenderDeviceNull, DestroyedMeshHandlesGoStaleEvenWhenTheSlotIsReused) {
  auto d = RenderDevice::CreateOrNull(RenderConfig(BackendKind::Null));
  const MeshId first = d->CreateMesh(MakeCone(5));
  ASSERT_TRUE(first);
  EXPECT_EQ(d->MeshTriangles(first), MakeCone(5).TriangleCount());
  d->DestroyMesh(first);
  const MeshId second = d->CreateMesh(MakeBox());
  EXPECT_NE(first, second);
  // A stale handle reports zero triangles instead of those of the mesh created after it.
  EXPECT_EQ(d->MeshTriangles(first), 0u);
  EXPECT_EQ(d->MeshTriangles(second), 12u);
  d->DestroyMesh(d->primitives().box);  // built-ins stay
  EXPECT_EQ(d->MeshTriangles(d->primitives().box), 12u);
  MeshData broken = MakeBox();
  // The box's 36 indices become 37, which no longer divides into triangles, so CreateMesh returns
  // an empty handle.
  broken.indices.push_back(1);
  EXPECT_FALSE(d->CreateMesh(broken));
  EXPECT_FALSE(d->CreateMesh(MeshData{}));

  d->BeginFrame({});
  d->DrawMesh(first, glm::mat4(1), {1, 1, 1, 1});
  d->DrawMesh(second, glm::mat4(1), {1, 1, 1, 1});
  d->DestroyMesh(second);  // mid-frame: its recorded instances go with it
  d->EndFrame();
  EXPECT_EQ(d->Stats().drawCalls, 0u);
}

TEST(RenderDeviceNull, PicturesByNameAndBadPicturesRefused) {
  auto d = RenderDevice::CreateOrNull(RenderConfig(BackendKind::Null));
  for (const char* name : {"circle", "rounded_rect", "star", "arrow", "coin", "gradient"})
    EXPECT_TRUE(d->FindPicture(name)) << name;
  EXPECT_FALSE(d->FindPicture("no_such_picture"));
  const std::vector<uint8_t> px(16 * 16 * 4, 200);
  const PictureId id = d->RegisterPicture("icon", 16, 16, px);
  ASSERT_TRUE(id);
  EXPECT_EQ(d->FindPicture("icon"), id);
  EXPECT_EQ(d->RegisterPicture("icon", 16, 16, px), id);  // replaced in place
  // Pixels passed directly are checked at registration: 100 bytes instead of 1024 are refused at
  // once. A painter's size shows only when a frame draws its picture.
  EXPECT_FALSE(d->RegisterPicture("short", 16, 16, std::span(px).first(100)));
  EXPECT_FALSE(d->RegisterPicture("", 16, 16, px));
  EXPECT_FALSE(d->RegisterPicture("huge", 5000, 1, px));
  EXPECT_FALSE(d->RegisterPicture("negative", -4, 4, px));
}

TEST(RenderDeviceNull, MeasuresTextEvenWithoutGl) {
  auto d = RenderDevice::CreateOrNull(RenderConfig(BackendKind::Null));
  ASSERT_TRUE(d->hasFont());
  const glm::vec2 one = d->MeasureText("LEVLE 12", 40);
  const glm::vec2 two = d->MeasureText("LEVLE 12\nLEVLE 12", 40);
  const glm::vec2 big = d->MeasureText("LEVLE 12", 80);
  EXPECT_GT(one.x, 100.0f);
  EXPECT_NEAR(two.x, one.x, 1e-3f);
  // A second line adds height but no width, and doubling the font size doubles the width.
  EXPECT_GT(two.y, one.y * 1.8f);
  EXPECT_NEAR(big.x, 2 * one.x, 1e-2f);
  EXPECT_EQ(d->MeasureText("", 40).x, 0.0f);
}

TEST(RenderDeviceNull, AMissingFontFileFallsBackToTheDefaultFont) {
  DeviceConfig config = RenderConfig(BackendKind::Null);
  config.fontFile = "/nonexistent/font.ttf";
  auto d = RenderDevice::CreateOrNull(config);
  EXPECT_TRUE(d->hasFont());
  EXPECT_GT(d->MeasureText("Ooops !", 30).x, 0.0f);
}

TEST(RenderDeviceWindow, WithoutADisplayCreationFailsAndCallersFallBackToNull) {
  // Either variable means a window might open, and then the failure tested here would not occur.
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
  // Create reports failure as an empty device with an error text, whereas CreateOrNull hands back
  // a working Null device and puts the reason in `why`.
  auto result = RenderDevice::Create(RenderConfig(BackendKind::Window));
  EXPECT_FALSE(result.device);
  EXPECT_NE(result.error.find("window"), std::string::npos) << result.error;
  std::string why;
  auto d = RenderDevice::CreateOrNull(RenderConfig(BackendKind::Window), &why);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->backend(), BackendKind::Null);
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(d->Screenshot("unused.png"));  // no pixels on Null
}

}  // namespace
