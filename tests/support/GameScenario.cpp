/*
 * Collects the options of a run through chained setters and applies them in Load() in a fixed
 * order: world, services, content, save, first scene. The setters that shape the world must come
 * before Load(), while engine(), ui() and the tap helpers need the world it builds. The start-up
 * run then advances frames until the main screen reports that it has started or the budget is
 * spent. The remaining helpers act on that live screen or read the account file back.
 */
#include "tests/support/GameScenario.h"

#include "app/GameHost.h"
#include "content/prefabs/RegisterContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/log/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AccountAccess.h"
#include "game/core/AccountConfig.h"
#include "game/core/AccountKeys.h"
#include "game/core/DataManager.h"
#include "game/core/FlagText.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/screens/CoursePanel.h"

namespace gs::test {

GameScenario::GameScenario() = default;
GameScenario::~GameScenario() = default;

GameScenario& GameScenario::Seed(uint64_t seed) {
  mSeed = seed;
  return *this;
}

GameScenario& GameScenario::DataFrom(std::filesystem::path folder) {
  mDataFrom = std::move(folder);
  return *this;
}

GameScenario& GameScenario::Save(std::string key, std::string value) {
  mSave.emplace_back(std::move(key), std::move(value));
  return *this;
}

GameScenario& GameScenario::Level(int level) {
  // Level(50) queues "50" under both keys. WriteSave applies entries in order, so a later Save()
  // of the same key is set last.
  Save(key::kLevel, std::to_string(level));
  return Save(key::kChapter01Level, std::to_string(level));
}

GameScenario& GameScenario::Install(std::function<void(eng::Engine&)> install) {
  mInstall.push_back(std::move(install));
  return *this;
}

GameScenario& GameScenario::Budget(int frames) {
  mBudget = frames;
  return *this;
}

// The account the start-up will find: made (or loaded) and saved by the game's own store, which
// goes again before the first scene.
void GameScenario::WriteSave() {
  // With nothing queued no account is made here, and the data folder stays as the world was given
  // it.
  if (mSave.empty()) return;
  eng::GameObject* holder = eng::GameObject::Create("ScenarioSave");
  holder->AddComponent<DataManager>();
  AccountConfig::CreateAccount();
  for (const auto& [k, v] : mSave) account::Set(k, v);
  account::Save();
  eng::Destroy(holder);
  // One frame lets the destruction take effect before Load() goes on to the scene.
  mWorld->Frames(1);
}

GameScenario& GameScenario::Quiet() {
  mQuiet = true;
  return *this;
}

void GameScenario::Load() {
  mWorld = std::make_unique<TestWorld>(mSeed, mDataFrom);
  // Must follow the world: the TestWorld constructor turns the log on and would undo this.
  if (mQuiet) eng::Log::SetEnabled(false);
  app::InstallCoreServices(engine());
  for (const auto& install : mInstall) install(engine());
  content::RegisterAll();
  WriteSave();
  eng::SceneManager::LoadScene("StartUp");
}

bool GameScenario::Start() {
  Load();
  return RunToMainScreen();
}

bool GameScenario::RunToMainScreen() {
  // The count restarts with each run and rises once for each time RunUntil asks the predicate.
  mStartFrames = 0;
  mReady = engine().RunUntil(
      [this] {
        ++mStartFrames;
        return MainUI::mInstance && MainUI::mInstance->mStartUpFinished;
      },
      mBudget);
  return mReady;
}

// Valid only once the main screen exists, since the instance is dereferenced unchecked.
MainUI& GameScenario::ui() { return *MainUI::mInstance; }

bool GameScenario::Reachable(eng::Button* button, eng::Vec2* at) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
  const eng::Vec4 r = eng::RectTransform::Of(button->gameObject())->GetScreenRect();
  // The rectangle is x, y, width, height: x 100 and width 40 give a centre at 120.
  const eng::Vec2 centre(r.x + r.z / 2, r.y + r.w / 2);
  // Filled in even when the button then turns out to be covered.
  if (at) *at = centre;
  // The ray may hit a label inside the button, so the walk climbs the parents until it meets the
  // button. An overlay outside it climbs to the root and gives false.
  for (eng::GameObject* hit = eng::EventSystem::RaycastTop(centre); hit;) {
    if (hit == button->gameObject()) return true;
    eng::Transform* parent = hit->transform()->parent();
    hit = parent ? parent->gameObject() : nullptr;
  }
  return false;
}

bool GameScenario::Tap(eng::Button* button) {
  eng::Vec2 at;
  if (!Reachable(button, &at)) return false;
  eng::InputInjector::Tap(at);
  mWorld->Frames(2);
  return true;
}

bool GameScenario::Tap(eng::GameObject* button_object) {
  return button_object && Tap(button_object->GetComponent<eng::Button>());
}

std::optional<std::string> GameScenario::Saved(const std::string& key) {
  if (!DataManager::mInstance || !DataManager::mInstance->IsFileExist(key::kFile)) return std::nullopt;
  const DataItem root = DataManager::mInstance->ReadDataItem(key::kFile);
  // The parameter does not hide the namespace, because a name before :: is looked up only among
  // namespaces and types. Only the root's direct items are compared, by leaf name, and the first
  // match wins.
  const std::string_view name = key::Leaf(key);
  for (const DataItem& item : root.mItemList)
    if (item.mKey == name) return item.mValue;
  return std::nullopt;
}

void GameScenario::PutTutorialAway() {
  if (CoursePanel* course = ui().mCoursePanel.Get()) course->HidePanel();
  account::Set(key::kCourceShow, flag_text::kMarker);
}

bool GameScenario::ClaimCard() {
  GetTeamPanel* card = ui().mGetTeamPanel.Get();
  if (!card) return false;
  eng::Button* claim = card->mClaimButton ? card->mClaimButton->GetComponent<eng::Button>() : nullptr;
  // Each step runs only if the one before succeeded. A wait of 3 seconds is 90 frames, and a null
  // claim button just lets the first wait run out.
  if (!RunUntil([claim] { return Reachable(claim); }, 3) || !Tap(claim) ||
      !RunUntil([card] { return !card->isShowing(); }, 3))
    return false;
  mWorld->Frames(1);  // the next panel in line opens
  return true;
}

}  // namespace gs::test
