// The frame as the render system draws it from the real components: cameras, mesh renderers,
// shadows, particles and the UI canvases.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

// Holds a whole engine for one test. `world` is declared before `render`, so it is ready when the
// constructor body installs the three systems into its engine. The destructor body runs before the
// members are destroyed, so the static settings are reset while the engine still exists.
struct RenderWorld {
  explicit RenderWorld(gfx::BackendKind kind, glm::ivec2 size = {270, 480}) {
    UiSystem::Install(world.engine());
    AnimatorSystem::Install(world.engine());
    render = RenderSystem::Install(world.engine(), kind, size);
  }
  ~RenderWorld() {
    // Screen and RenderSettings are reached through static calls, so a size chosen by one test
    // would otherwise carry over into the next one.
    Screen::ResetToDefaults();
    RenderSettings::ResetToDefaults();
  }

  // Sits five units in front of the origin on the negative Z side, so a box at the origin lands in
  // the middle of the picture without turning the camera.
  Camera* MakeCamera(Color background = Color(0.1f, 0.2f, 0.85f, 1)) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -5});
    Camera* cam = go->AddComponent<Camera>();
    cam->SetBackgroundColor(background);
    return cam;
  }

  MeshRenderer* Box(Vec3 at, float size, Color color, gfx::MaterialKind material = gfx::MaterialKind::Flat) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(Vec3(size));
    return go->AddComponent<MeshRenderer>(PrimitiveMesh::Box, color, material);
  }

  // An element anchored at `anchor` of the canvas with its pivot there too (reference units).
  RectTransform* Element(const char* name, Transform* parent, Vec2 anchor, Vec2 size) {
    // With both anchors on one point, the size delta is the element's full size. With the pivot on
    // that point as well, anchor (0, 0) puts the element's bottom-left corner in the parent's, and
    // anchor (1, 1) does the same for the top-right corners.
    RectTransform* rt = CreateUiObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(Vec2(0));
    rt->SetSizeDelta(size);
    return rt;
  }

  gs::test::TestWorld world;
  RenderSystem* render = nullptr;
};

// Compares red, green and blue one by one and leaves alpha out. The default tolerance of 0.04 is
// about ten steps of an 8-bit channel, which leaves room for rounding.
bool Near(const glm::vec4& a, const glm::vec4& b, float tolerance = 0.04f) {
  return glm::all(glm::lessThan(glm::abs(glm::vec3(a) - glm::vec3(b)), glm::vec3(tolerance)));
}

// The JSON lists states with curves made of [time, value] keys. The parser throws on malformed
// text, so a typo in a test's controller ends that test with an exception.
std::shared_ptr<const AnimatorController> Controller(const char* json) {
  return std::make_shared<AnimatorController>(AnimatorController::FromJson(nlohmann::json::parse(json)));
}

}  // namespace

TEST(RenderSystemOffscreen, FixedSceneHasItsColoursWhereTheyBelong) {
  RenderWorld w(gfx::BackendKind::Offscreen);
  // Install may settle on another backend than the one asked for, so the test asks which one it
  // got. Without the offscreen one there is no picture to check.
  if (w.render->backend() != gfx::BackendKind::Offscreen) GTEST_SKIP() << "no offscreen renderer here";
  ASSERT_EQ(Screen::width(), 270);
  ASSERT_EQ(Screen::height(), 480);
  w.MakeCamera();
  // Unlit, so the red read back from the middle can be compared with the colour given here rather
  // than with a shaded one.
  w.Box({0, 0, 0}, 2, Color(1, 0, 0, 1), gfx::MaterialKind::Unlit);
  Canvas* canvas = CreateCanvas("Hud");
  // 1080×1920 reference on a 270×480 screen: a quarter, so 200 units are 50 pixels.
  w.Element("Corner", canvas->transform(), Vec2(0, 0), Vec2(200, 200))
      ->gameObject()
      ->AddComponent<Image>()
      ->SetColor(Color(0, 1, 0, 1));
  Text* title = w.Element("Title", canvas->transform(), Vec2(0.5f, 1), Vec2(1000, 300))
                    ->gameObject()
                    ->AddComponent<Text>();
  title->SetText("HELLO");
  title->SetFontSize(200);
  title->SetAlignment(TextAnchor::MiddleCenter);
  title->SetColor(Color(1, 1, 1, 1));
  w.world.Frames(2);

  const gfx::Image img = w.render->device().ReadPixels();
  ASSERT_EQ(img.width, 270);
  ASSERT_EQ(img.height, 480);
  // Rows of the image count from the top. The green square covers x 0 to 50 and y 430 to 480, so
  // (25, 455) is its centre and (60, 455) lies ten pixels past its right edge.
  EXPECT_TRUE(Near(img.At(135, 240), {1, 0, 0, 1})) << "the red box in the middle";
  EXPECT_TRUE(Near(img.At(5, 240), {0.1f, 0.2f, 0.85f, 1})) << "the camera's background at the side";
  EXPECT_TRUE(Near(img.At(25, 455), {0, 1, 0, 1})) << "the green image in the bottom-left corner";
  EXPECT_TRUE(Near(img.At(60, 455), {0.1f, 0.2f, 0.85f, 1})) << "and no further than 50 pixels";
  // The title: white glyph pixels in the top band, centred, none at its far sides.
  int white = 0, left = 1 << 20, right = -1;
  // The title box is 1000×300 units, thus 250×75 pixels hanging from the top edge, which is why
  // rows 0 to 74 are searched.
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 270; ++x)
      if (Near(img.At(x, y), {1, 1, 1, 1}, 0.1f)) {
        ++white;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(white, 150);
  // The midpoint between the leftmost and rightmost white pixel should be near 135, half the
  // screen width. The wide tolerance allows for glyphs with uneven side margins.
  EXPECT_NEAR(0.5f * static_cast<float>(left + right), 135.0f, 12.0f);

  const auto shot = w.world.dataDir() / "shots" / "scene.png";
  EXPECT_TRUE(w.render->Screenshot(shot.string()));
  // file_size throws when the file is missing, and the lower limit catches a file that was created
  // but holds no real picture.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(RenderSystem, DrawCallsDoNotGrowWithTheNumberOfBoxes) {
  // Each call builds a world of its own and tears it down before the next one starts. The stats
  // are returned by value, so they outlive the world they came from.
  auto statsFor = [](int boxes) {
    RenderWorld w(gfx::BackendKind::Null);
    w.MakeCamera();
    // Lays the boxes out in rows of 25, with x from -12 to 12 and one unit of z per row. Box 30
    // goes to x = 5 - 12 = -7, z = 30 / 25 = 1. Fifty boxes fill 2 rows and five hundred fill 20.
    for (int i = 0; i < boxes; ++i)
      w.Box({static_cast<float>(i % 25) - 12, 0, static_cast<float>(i / 25)}, 0.5f, Color(1, 0, 0, 1));
    w.world.Frames(1);
    return w.render->Stats();
  };
  const gfx::RenderStats fifty = statsFor(50), fiveHundred = statsFor(500);
  // The boxes share mesh, colour and material, so they can be drawn as instances of one batch. The
  // instance and triangle counts below show that the larger scene was really submitted.
  EXPECT_EQ(fifty.drawCalls, fiveHundred.drawCalls);
  EXPECT_EQ(fifty.instances, 50u);
  EXPECT_EQ(fiveHundred.instances, 500u);
  EXPECT_GT(fiveHundred.triangles, fifty.triangles);
}

TEST(RenderSystem, FramesLeftUndrawnSubmitNothingButKeepCounting) {
  RenderWorld w(gfx::BackendKind::Null);
  w.MakeCamera();
  w.Box({0, 0, 0}, 0.5f, Color(1, 0, 0, 1));
  w.render->SetFramesDrawn(false);
  const int64_t before = w.render->framesDrawn();
  w.world.Frames(2);
  EXPECT_EQ(w.render->Stats().instances, 0u);
  EXPECT_EQ(w.render->Stats().submissions, 0u);
  // The counter advances for frames that were skipped too, so code waiting on it does not stall
  // while drawing is off.
  EXPECT_EQ(w.render->framesDrawn(), before + 2);
  w.render->SetFramesDrawn(true);
  w.world.Frames(1);
  // Switching drawing on again is enough: the box made before the pause is picked up by the next
  // frame.
  EXPECT_EQ(w.render->Stats().instances, 1u);
}

TEST(RenderSystem, CameraDrawsOnlyTheLayersOfItsCullingMaskAndSkipsDestroyedObjects) {
  RenderWorld w(gfx::BackendKind::Null);
  Camera* cam = w.MakeCamera();
  const int hidden = 9;
  // Clears bit 9 and leaves the other 31 bits set, so objects on any layer but 9 stay visible to
  // this camera.
  cam->SetCullingMask(~(1u << hidden));
  w.Box({0, 0, 0}, 1, Color(1, 0, 0, 1));
  w.Box({1, 0, 0}, 1, Color(1, 0, 0, 1))->gameObject()->SetLayer(hidden);
  MeshRenderer* doomed = w.Box({2, 0, 0}, 1, Color(1, 0, 0, 1));
  GameObject* shadowed = GameObject::Create("Shadowed");
  // The shadow's object has no mesh of its own and stays on its default layer, so it adds exactly
  // one instance to the count.
  shadowed->AddComponent<BlobShadow>(0.5f);
  w.world.Frames(1);
  EXPECT_EQ(w.render->Stats().instances, 2u + 1u);  // two boxes on shown layers, one shadow
  Destroy(doomed->gameObject());
  w.world.Frames(1);  // marked now, freed at the end of this frame: not drawn either way
  EXPECT_EQ(w.render->Stats().instances, 1u + 1u);
}

TEST(RenderSystem, NoCameraStillDrawsTheUi) {
  RenderWorld w(gfx::BackendKind::Null);
  Canvas* canvas = CreateCanvas("Hud");
  w.Element("Panel", canvas->transform(), Vec2(0.5f), Vec2(300, 300))->gameObject()->AddComponent<Image>();
  w.world.Frames(1);
  // The image is the one thing submitted. The frame must also count as drawn, which shows that a
  // missing camera does not end the frame early.
  EXPECT_EQ(w.render->Stats().submissions, 1u);
  EXPECT_EQ(w.render->framesDrawn(), 1);
}

TEST(RenderSystem, UiUnderAnAnimatorAtAlphaZeroDrawsNothing) {
  RenderWorld w(gfx::BackendKind::Null);
  Canvas* canvas = CreateCanvas("Hud");
  RectTransform* panel = w.Element("Panel", canvas->transform(), Vec2(0.5f), Vec2(600, 600));
  w.Element("Icon", panel->transform(), Vec2(0.5f), Vec2(100, 100))->gameObject()->AddComponent<Image>();
  Text* label =
      w.Element("Label", panel->transform(), Vec2(0.5f), Vec2(400, 100))->gameObject()->AddComponent<Text>();
  label->SetText("Level 3");
  w.Element("Outside", canvas->transform(), Vec2(0, 0), Vec2(100, 100))->gameObject()->AddComponent<Image>();
  // Each curve has a single key at time 0, so its value holds for the whole state. No state is
  // named before the first frame, so the first in the list, Hidden, is the one that plays.
  Animator* animator = panel->gameObject()->AddComponent<Animator>(Controller(R"({
      "states": [{"name": "Hidden", "length": 1, "curves": {"alpha": [[0, 0]]}},
                 {"name": "Shown", "length": 1, "curves": {"alpha": [[0, 1]]}}]})"));
  w.world.Frames(1);
  EXPECT_EQ(w.render->Stats().submissions, 1u) << "only the image outside the animated panel";
  animator->Play("Shown");
  w.world.Frames(1);
  // Icon, label and the outside image make three. The panel has no graphic of its own, and the
  // label counts as one submission however many characters it has.
  EXPECT_EQ(w.render->Stats().submissions, 3u);
}

TEST(RenderSystem, AnimatorPosesScaleAboutTheirPivotAndMoveInTheParentsUnits) {
  RenderWorld w(gfx::BackendKind::Null);
  Canvas* canvas = CreateCanvas("Hud");  // 270×480: 0.25 pixels per reference unit
  // 400 units are 100 pixels, so this box spans (0, 0) to (100, 100) on screen, and the inner
  // element's pivot sits on its top-right corner.
  RectTransform* outer = w.Element("Outer", canvas->transform(), Vec2(0, 0), Vec2(400, 400));
  RectTransform* inner = w.Element("Inner", outer->transform(), Vec2(1, 1), Vec2(100, 100));
  Image* icon =
      w.Element("Icon", inner->transform(), Vec2(0.5f), Vec2(40, 40))->gameObject()->AddComponent<Image>();
  inner->gameObject()->AddComponent<Animator>(Controller(R"({
      "states": [{"name": "Pop", "length": 1, "curves": {"scale": [[0, 2]], "alpha": [[0, 0.5]]}}]})"));
  outer->gameObject()->AddComponent<Animator>(Controller(R"({
      "states": [{"name": "Slide", "length": 1, "curves": {"offset": [[0, [400, 0, 0]]], "alpha": [[0, 0.5]]}}]})"));
  w.world.Frames(1);
  // The pose is looked up by the icon's instance id and combines both animators above it. It is
  // read after the frame, once the animators have posed.
  const UiPoseEffect pose = UiPainter::PoseOver(icon->GetInstanceID());
  // Inner pivot: the outer box's top-right corner, (100, 100) pixels. The outer animator slides
  // by 400 units of the canvas = 100 pixels.
  struct Case {
    Vec2 in, out;
  };
  // Doubling about (100, 100) and then sliding 100 pixels right gives out = 2 · in + (0, -100).
  // For (110, 90) that is (220, 80). Were the slide scaled by the inner animator as well, the x
  // values would come out 100 too large.
  for (const Case& c : {Case{{100, 100}, {200, 100}}, Case{{110, 90}, {220, 80}}, Case{{0, 0}, {0, -100}}}) {
    const Vec2 got = pose.scale * c.in + pose.offset;
    EXPECT_NEAR(got.x, c.out.x, 1e-3f) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(got.y, c.out.y, 1e-3f) << c.in.x << "," << c.in.y;
  }
  // Alphas multiply down the hierarchy: 0.5 · 0.5.
  EXPECT_FLOAT_EQ(pose.alpha, 0.25f);
}

TEST(RenderSystem, InstallsFontMetricsAndPictureSizesAndTakesThemAway) {
  {
    // The inner scope ends the world before the last two checks. A skip returns from the whole
    // test, so those checks are left out as well when there is no font.
    RenderWorld w(gfx::BackendKind::Null);
    if (!w.render->device().hasFont()) GTEST_SKIP() << "no font";
    // Real glyph widths: an "i" is narrower than an "M".
    EXPECT_LT(Text::Measure("iiii", 40).x, Text::Measure("MMMM", 40).x);
    EXPECT_EQ(Image::PictureSize("circle"), Vec2(128));
    // Four bytes for each of the 16×8 pixels.
    const std::vector<uint8_t> pixels(16 * 8 * 4, 255);
    w.render->RegisterPicture("banner", 16, 8, pixels);
    EXPECT_EQ(Image::PictureSize("banner"), Vec2(16, 8));
    EXPECT_EQ(Image::PictureSize("nothing"), Vec2(0));
  }
  // The lookup went away with the world, so even a picture that was known a moment ago has no size
  // now.
  EXPECT_EQ(Image::PictureSize("circle"), Vec2(0));
  EXPECT_EQ(Text::Measure("iiii", 40), Text::Measure("MMMM", 40)) << "back to the rough estimate";
}

TEST(RenderSystem, WindowlessFramesFollowTheScreenSize) {
  RenderWorld w(gfx::BackendKind::Null, {540, 960});
  EXPECT_EQ(Screen::width(), 540);
  Screen::SetSize(300, 200);
  w.world.Frames(1);
  // A size set on Screen reaches the device with the next frame. Resize below works in the other
  // direction and updates Screen at once, with no frame in between.
  EXPECT_EQ(w.render->device().size(), glm::ivec2(300, 200));
  w.render->Resize(64, 32);
  EXPECT_EQ(Screen::width(), 64);
  EXPECT_EQ(Screen::height(), 32);
}
