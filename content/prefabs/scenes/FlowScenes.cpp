/*
 * Registers a builder for each scene of the flow: start-up, loading, main screen, battle and
 * reload. Registration creates no scene objects; each lambda makes them when its scene is built.
 * The builders add a component and then fill in its pointer fields, so the widgets made here reach
 * their components through those fields. The loading scene also makes the tables, the loading
 * overlay and the save notice, which are kept when the scene changes. The order of calls inside a
 * lambda matters, because objects wake up in the order they are created.
 */
#include "content/prefabs/scenes/FlowScenes.h"

#include "content/prefabs/audio/AudioPrefabs.h"
#include "content/prefabs/grid/GridBuilder.h"
#include "content/prefabs/panels/MainUIPanels.h"
#include "content/prefabs/presentation/BattlePresentation.h"
#include "content/prefabs/scenes/TableAssets.h"
#include "content/prefabs/stages/BattleStage.h"
#include "content/prefabs/ui/UiBuild.h"
#include "content/prefabs/units/BattleEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/core/AccountConfig.h"
#include "game/core/BattleTable.h"
#include "game/core/ConfigConverters.h"
#include "game/core/ConfigManager.h"
#include "game/core/EventManager.h"
#include "game/flow/LoadGame.h"
#include "game/flow/LoadingPanel.h"
#include "game/flow/MainUI.h"
#include "game/flow/ReloadTheGame.h"
#include "game/flow/SaveNotice.h"
#include "game/flow/SceneNames.h"
#include "game/flow/StartUp.h"

namespace gs::content {
namespace {

// Adds a converter component and hands it one table's name and raw text; nothing is parsed here. T
// only needs the fields mConfigName and mConfigFile. LoadTable throws TableError for a missing
// file and nothing here catches it, so the error also leaves BuildConfig before the managers and
// loaders are added.
template <class T>
T* Table(eng::GameObject* go, const std::string& file) {
  T* c = go->AddComponent<T>();
  TableAsset asset = LoadTable(file);
  c->mConfigName = asset.name;
  c->mConfigFile = std::move(asset.text);
  return c;
}

void BuildConfig() {
  // The tables serve the whole run, like the save store.
  eng::GameObject* go = eng::GameObject::Create("ConfigManager");
  eng::DontDestroyOnLoad(go);
  auto* account = go->AddComponent<AccountConfig>();
  auto* common = Table<converter::CommonConfig>(go, "common.csv");
  auto* unit = Table<converter::RobotConfig>(go, "unit.csv");
  // RobotConfig takes a second table, so this one is loaded by hand into its other pair of fields.
  // Going through Table again would add another component instead.
  TableAsset weights = LoadTable("unit_get_percent.csv");
  unit->mGetPercentConfigName = weights.name;
  unit->mGetPercentConfigFile = std::move(weights.text);
  auto* chapter = Table<converter::ChapterConfig>(go, "chapter.csv");
  auto* boss = Table<converter::BossConfig>(go, "boss_roller.csv");
  auto* six = Table<converter::LevelUpSixConfig>(go, "level_up_six.csv");
  auto* diff = Table<converter::LevelDiffConfig>(go, "level_diff.csv");
  std::vector<eng::Ref<converter::LevelConfig>> levels;
  // Gives level_01.csv to level_05.csv. The zero is fixed text, so a c of 10 would ask for
  // level_010.csv.
  for (int c = 1; c <= 5; ++c)
    levels.emplace_back(Table<converter::LevelConfig>(go, "level_0" + std::to_string(c) + ".csv"));
  auto* cfg = go->AddComponent<ConfigManager>();
  // The general list takes just the first level table, while the level list below takes all five.
  // Both hold the components added above, so a new table has to be added before this point and
  // then listed.
  cfg->mCSVConverterList = {account, common, unit, chapter, boss, six, diff, levels[0].Get()};
  cfg->mCSVLevelConfigList = levels;
  go->AddComponent<ConfigManagerLoader>();
  go->AddComponent<EventManager>();
  go->AddComponent<EventManagerLoader>();
}

// The overlay lives for the whole run: the fades between battles use it.
void BuildLoadingPanel() {
  // Order 100 puts the overlay over the battle canvases (10 and 20) and under the save notice
  // (200).
  eng::Canvas* canvas = eng::CreateCanvas("LoadingCanvas", 100);
  eng::DontDestroyOnLoad(canvas->gameObject());
  auto* panel = canvas->gameObject()->AddComponent<LoadingPanel>();
  eng::Transform* root = canvas->transform();
  eng::Image* black = ui::FullImage("BlackPanel", root, eng::Color(0, 0, 0, 1));
  black->gameObject()->SetActive(false);
  eng::Image* backdrop = ui::FullImage("Backdrop", root, eng::Color(0.13f, 0.55f, 0.86f, 1));
  ui::Label("Title", backdrop->transform(), {{0.5f, 0.62f}, {0, 0}, {1000, 220}}, "GEARSTRIKE", 150,
            eng::Color(1, 0.85f, 0.2f, 1));
  eng::RectTransform* progress = ui::Node("ProgressRoot", root, {{0.5f, 0.25f}, {0, 0}, {800, 160}});
  ui::Image("BarBack", progress->transform(), {{0.5f, 0.5f}, {0, 0}, {800, 60}}, eng::Color(0, 0, 0, 0.35f),
            "rounded_rect");
  // At 780 by 44 inside a back of 800 by 60, the bar leaves a rim of 10 at each end and 8 above
  // and below.
  eng::Image* bar = ui::Image("Bar", progress->transform(), {{0.5f, 0.5f}, {0, 0}, {780, 44}},
                              eng::Color(0.3f, 0.95f, 0.4f, 1));
  // With the Filled type, progress is shown by the fill amount and the bar's size stays fixed. It
  // starts at 0 to agree with the label's "0%".
  bar->SetType(eng::ImageType::Filled);
  bar->SetFillMethod(eng::FillMethod::Horizontal);
  bar->SetFillAmount(0);
  eng::Text* text = ui::Label("Percent", progress->transform(), {{0.5f, 0}, {0, -40}, {400, 80}}, "0%", 56);
  eng::RectTransform* circle = ui::Node("CircleRoot", root, {{0.5f, 0.15f}, {0, 0}, {90, 90}});
  circle->gameObject()->AddComponent<eng::Image>()->SetPicture("circle");
  panel->mProgressRoot = progress->gameObject();
  panel->mProgressBar = bar;
  panel->mProgressText = text;
  panel->mCircleRoot = circle->gameObject();
  panel->mBlackPanel = black;
  // The progress group is hidden once it is complete and the panel holds its pointers. The circle
  // is left active here.
  progress->gameObject()->SetActive(false);
}

// Above everything else, for the whole run; hidden until a save fails. It sits in the strip above
// the coin counter and the top buttons and takes no taps, so play goes on under it.
void BuildSaveNotice() {
  eng::Canvas* canvas = eng::CreateCanvas("SaveNoticeCanvas", 200);
  eng::DontDestroyOnLoad(canvas->gameObject());
  // The component sits on the canvas object, which stays active, and the band below it is what
  // gets hidden. On the band itself it would be switched off together with the picture it has to
  // show.
  auto* notice = canvas->gameObject()->AddComponent<SaveNotice>();
  eng::Image* band = ui::Image("SaveNotice", canvas->transform(), {{0.5f, 1}, {0, -23}, {1000, 42}},
                               eng::Color(0.55f, 0.08f, 0.08f, 0.9f), "rounded_rect");
  band->SetRaycastTarget(false);
  ui::Label("Text", band->transform(), {{0.5f, 0.5f}, {0, 0}, {980, 42}}, SaveNotice::kText, 30);
  band->gameObject()->SetActive(false);
  notice->mNotice = band->gameObject();
}

}  // namespace

void RegisterFlowScenes() {
  // Layers and templates come before the scenes, since the battle scene's builders depend on them.
  // BuildBattleObjects makes the same call again, which then only repeats the layer names.
  RegisterBattleContent();  // physics layers and the team, stage and enemy templates
  RegisterAudioTemplates();
  eng::SceneManager::RegisterScene(
      scenes::kStartUp, [](eng::Scene&) { eng::GameObject::Create("StartUp")->AddComponent<StartUp>(); });
  eng::SceneManager::RegisterScene(scenes::kLoadGamePath, [](eng::Scene&) {
    // Creation order is wake-up order: the store first, then the tables and the account.
    eng::GameObject::Create("DataManager")->AddComponent<DataManagerLoader>();
    BuildConfig();
    BuildAudioManagerLoader();
    eng::GameObject* loader = eng::GameObject::Create("LoadGame");
    loader->AddComponent<LoadGame>();
    loader->AddComponent<LoadGameManager>();
    // Both objects outlive this scene, so on a later visit the instance is already set and no
    // second canvas is stacked on the first.
    if (!LoadingPanel::mInstance) BuildLoadingPanel();
    if (!SaveNotice::mInstance) BuildSaveNotice();
  });
  eng::SceneManager::RegisterScene(scenes::kMainUIPath, [](eng::Scene&) {
    // The services first: their start-up (run tag, player id, country) comes before the main
    // screen's first record.
    BuildServices();
    eng::GameObject* cam = eng::GameObject::Create("MainUICamera");
    // The same blue as the loading backdrop, so the colour does not jump between the two.
    cam->AddComponent<eng::Camera>()->SetBackgroundColor(eng::Color(0.13f, 0.55f, 0.86f, 1));
    auto* main = eng::GameObject::Create("MainUI")->AddComponent<MainUI>();
    main->mMainUICamera = cam;
    BuildMainUIPanels(main);
    BuildMainScreenMusic();
  });
  eng::SceneManager::RegisterScene(scenes::kStageBattle, [](eng::Scene&) {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    // The starting pose: from 18 up and 16 back, a downward pitch of 48 degrees meets the ground
    // about 18 / tan(48) = 16.2 ahead, at z = 0.2, so the view is centred on the middle of the
    // stage.
    cam->transform()->SetPosition({0, 18, -16});
    cam->transform()->SetEulerAngles({48, 0, 0});
    eng::GameObject::Create("BattleTable")->AddComponent<BattleTable>();
    BuildBattleObjects();  // battle controller, builder, arrow; registers the battle templates
    // The rig drives this camera's Camera component, so it has to be added before this call.
    BuildBattlePresentation(cam);
    BuildBattleEffects();  // effect manager with its pools, colour manager
    BuildRoster();
  });
  eng::SceneManager::RegisterScene(scenes::kReloadTheGame, [](eng::Scene&) {
    eng::GameObject::Create("ReloadTheGame")->AddComponent<ReloadTheGame>();
  });
}

}  // namespace gs::content
