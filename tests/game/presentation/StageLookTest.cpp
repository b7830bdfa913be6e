/*
 * Checks what a scene rebuild does to sky, fog, light, weather filters and embers, given the
 * chapter, the account level and the stage that stands in the scene. The tests set the chapter on
 * the level table and the level in the save store, then trigger the rebuild or one of its parts
 * and read the global RenderSettings. A stage object can override the chapter's colour and bring
 * its own weather, so some tests create and destroy one and run a frame before they look again.
 * Embers are objects in the scene and not a filter, so they are checked separately.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/prefabs/RegisterContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSettings.h"
#include "game/presentation/BattleSceneController.h"
#include "game/presentation/CameraEffect.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/EmberField.h"
#include "game/presentation/StageLook.h"
#include "tests/game/presentation/PresentationTestSupport.h"

using namespace gs;
using eng::gfx::Filter;

namespace {

// The sky colour the layouts file gives the stages of a chapter (1..5).
eng::Color LayoutSky(int chapter) {
  std::ifstream in(std::string(GS_CONTENT_DIR) + "/layouts/formations.json");
  const nlohmann::json stages = nlohmann::json::parse(in).at("stages");
  for (const auto& [name, stage] : stages.items())
    if (stage.at("chapter").get<int>() == chapter) {
      // The first character is dropped and the rest read as hex, one byte per channel: "#80FF00"
      // gives red 128 / 255, green 1 and blue 0. The first stage found for the chapter answers for
      // all of its stages.
      const unsigned rgb = std::stoul(stage.at("skyColor").get<std::string>().substr(1), nullptr, 16);
      return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
              static_cast<float>(rgb & 0xFF) / 255.0f, 1};
    }
  ADD_FAILURE() << "no stage of chapter " << chapter;
  return {};
}

// Alpha is left out of the comparison.
void ExpectColor(const eng::Color& a, const eng::Color& b, const char* what) {
  EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
  EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
  EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
}

struct ChapterCase {
  const char* chapter;
  int level;
  Filter filters;
  bool embers;
};

}  // namespace

using StageLookAndWeather = gs::test::PresentationTest;

TEST_F(StageLookAndWeather, EachRebuildTakesTheChapterColoursAndTheLevelsWeather) {
  // The level decides whether there is weather and the chapter's ground decides its form: the rule
  // gives snow for level 81, which the desert turns into Crystal and FlagWave, and mSan with mWarp
  // for 241, which becomes rain on chapter 01 and would be embers on the lava.
  const std::vector<ChapterCase> cases{
      {"01", 1, Filter::None, false},
      {"02", 81, Filter::Crystal | Filter::FlagWave, false},  // sand on the desert, never snow
      {"02", 82, Filter::None, false},
      {"03", 171, Filter::Snow, false},
      {"04", 251, Filter::None, true},
      {"05", 331, Filter::Rain, false},
      {"01", 245, Filter::None, false},  // a chapter picked on the map: the global level says when
      {"01", 241, Filter::Rain, false},  // and the chapter's ground what
      {"03", 91, Filter::Snow, false},
  };
  auto* embers = objects.mCameraEffect->mVolcano.Get();
  ASSERT_NE(embers, nullptr);
  for (const ChapterCase& c : cases) {
    SCOPED_TRACE(std::string(c.chapter) + " at level " + std::to_string(c.level));
    table->mChapter = c.chapter;
    SetLevel(c.level);
    CameraManager::mInstance->SceneLoad();  // what the rebuild calls
    world.Frames(2);

    // The second character of the chapter is its digit, so "03" gives 3.
    const eng::Color sky = LayoutSky(c.chapter[1] - '0');
    ExpectColor(eng::RenderSettings::skyColor(), sky, "sky");
    ExpectColor(eng::RenderSettings::fogColor(), sky, "fog");
    ExpectColor(camera->backgroundColor(), sky, "camera background");
    const StageLook& look = ChapterLook(c.chapter);
    ExpectColor(eng::RenderSettings::ambientColor(), look.mAmbient, "ambient");
    ExpectColor(eng::RenderSettings::lightColor(), look.mLight, "light");
    EXPECT_TRUE(eng::RenderSettings::fogEnabled());
    EXPECT_EQ(eng::RenderSettings::filters(), c.filters);
    EXPECT_EQ(embers->gameObject()->activeInHierarchy(), c.embers);
    // The field shows either its full count or nothing.
    EXPECT_EQ(embers->visibleCount(), c.embers ? embers->mCount : 0);
  }
}

TEST_F(StageLookAndWeather, TheWeatherRuleAcrossTheBands) {
  struct Row {
    int level;
    Weather weather;
  };
  // The rows sit on the edges of the bands: 151 still has snow and 161 has the volcano, with
  // nothing at 160 between them. Flags that a row does not name are false, so one flag too many
  // fails as well. Levels below the first band, past 1001 or negative have no weather.
  const std::vector<Row> rows{
      {1, {}},
      {80, {}},
      {81, {.mSnow = true}},
      {151, {.mSnow = true}},
      {160, {}},
      {161, {.mVolcano = true}},
      {231, {.mVolcano = true}},
      {241, {.mSan = true, .mWarp = true}},
      {311, {.mSan = true, .mWarp = true}},
      {321, {.mRain = true}},
      {1001, {.mRain = true}},
      {1002, {}},
      {-9, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(WeatherForLevel(r.level), r.weather) << "level " << r.level;
}

TEST_F(StageLookAndWeather, AStageWithItsOwnLookWinsUntilItIsGone) {
  table->mChapter = "03";
  // No stage stands yet, so the current controller is the one built with the scene, and it takes
  // the chapter's look.
  BattleSceneController::Current()->UpdateScene();
  const eng::Color snow_sky = ChapterLook("03").mSky;
  ExpectColor(eng::RenderSettings::skyColor(), snow_sky, "chapter look");

  // A stage object brings its own colour: applied as it is created.
  eng::GameObject* stage = eng::GameObject::Create("Stage");
  auto* own = stage->AddComponent<BattleSceneController>();
  own->mSceneColor = {0.9f, 0.1f, 0.2f, 1};
  own->UpdateScene();
  // The stage's controller has taken over as the current one, so the rebuild call below reaches it
  // and no longer the scene's own.
  EXPECT_EQ(BattleSceneController::Current(), own);
  BattleSceneController::Current()->UpdateScene();
  ExpectColor(eng::RenderSettings::skyColor(), {0.9f, 0.1f, 0.2f, 1}, "stage colour");
  ExpectColor(camera->backgroundColor(), {0.9f, 0.1f, 0.2f, 1}, "stage colour on the camera");

  eng::Destroy(stage);
  // The frame lets the destruction take effect before the current controller is asked for again.
  world.Frames(1);
  EXPECT_EQ(BattleSceneController::Current(), objects.mSceneLook);
  BattleSceneController::Current()->UpdateScene();
  ExpectColor(eng::RenderSettings::skyColor(), snow_sky, "back to the chapter look");
}

TEST_F(StageLookAndWeather, EmbersRiseInsideTheirBoxAndStartAgainAtTheBottom) {
  EmberField* embers = objects.mCameraEffect->mVolcano.Get();
  ASSERT_NE(embers, nullptr);
  table->mChapter = "04";  // the lava
  // Level 161 has volcano weather and chapter 04 is lava; the embers need both.
  SetLevel(161);
  objects.mCameraEffect->Effect();
  ASSERT_TRUE(embers->isPlaying());
  auto heights = [&] {
    std::vector<float> h;
    for (eng::Transform* t : embers->transform()->children()) h.push_back(t->position().y);
    return h;
  };
  const std::vector<float> before = heights();
  world.Seconds(0.5);
  const std::vector<float> after = heights();
  ASSERT_EQ(before.size(), after.size());
  int risen = 0;
  for (size_t i = 0; i < before.size(); ++i) risen += after[i] > before[i] ? 1 : 0;
  // Not all of them have to rise, because an ember whose life ends within the half second starts
  // again at the bottom and counts as lower. Of 40 embers, at least 31 must be higher.
  EXPECT_GT(risen, static_cast<int>(before.size()) * 3 / 4);

  world.Seconds(30);  // several lives
  // The box is centred on mCenter in x and z but stands on it in y, and the sway widens it on all
  // sides. With centre 0, size (10, 4, 10) and sway 0.5, x runs from -5.5 to 5.5 and y from -0.5
  // to 4.5.
  const eng::Vec3 lo = embers->mCenter - embers->mSize * eng::Vec3(0.5f, 0, 0.5f) - eng::Vec3(embers->mSway);
  const eng::Vec3 hi = embers->mCenter + embers->mSize * eng::Vec3(0.5f, 1, 0.5f) + eng::Vec3(embers->mSway);
  for (eng::Transform* t : embers->transform()->children()) {
    const eng::Vec3 p = t->position();
    EXPECT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z)
        << p.x << ", " << p.y << ", " << p.z;
  }

  // The very next level has no weather, so the same call has to put the embers away.
  SetLevel(162);
  objects.mCameraEffect->Effect();
  EXPECT_EQ(embers->visibleCount(), 0);
}

TEST_F(StageLookAndWeather, AStageBringsItsWeatherOnLevelsWithoutOneOfTheirOwn) {
  // Comes before the stages are instantiated below by their resource path.
  content::RegisterAll();
  struct Case {
    const char* stage;
    int level;
    Filter filters;
  };
  // The stage's own weather fills in at levels without any, such as Grass_06 at 1 or Snow_01 at
  // 82. Desert_01 at 81 gets the level's weather in its desert form.
  for (const Case& c : {Case{"Grass_06", 1, Filter::Rain}, Case{"Snow_04", 2, Filter::Crystal},
                        Case{"Grass_05", 45, Filter::FlagWave}, Case{"Snow_01", 82, Filter::Snow},
                        Case{"Grass_01", 3, Filter::None}, Case{"Grass_06", 161, Filter::Rain},
                        Case{"Desert_01", 81, Filter::Crystal | Filter::FlagWave},
                        Case{"Lava_05", 241, Filter::None}}) {  // the level's weather on the lava: embers
    SCOPED_TRACE(std::string(c.stage) + " at level " + std::to_string(c.level));
    SetLevel(c.level);
    eng::GameObject* stage = eng::Resources::Instantiate(std::string("Stage/") + c.stage);
    ASSERT_NE(stage, nullptr);
    world.Frames(2);  // as it is created
    EXPECT_EQ(eng::RenderSettings::filters(), c.filters);
    CameraManager::mInstance->SceneLoad();  // and at the rebuild while it stands
    world.Frames(1);
    // The same result twice: creating the stage applies its weather, and a rebuild while it stands
    // must not drop it.
    EXPECT_EQ(eng::RenderSettings::filters(), c.filters);
    eng::Destroy(stage);
    world.Frames(1);
  }
  // No stage: the level's weather alone.
  SetLevel(5);
  // The last stage is gone, so weather left over from it would show here.
  CameraManager::mInstance->SceneLoad();
  world.Frames(1);
  EXPECT_EQ(eng::RenderSettings::filters(), Filter::None);
}
