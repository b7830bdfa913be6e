#pragma once
// The real game from start-up to the main screen, with the first start's weekly card claimed and
// the tutorial and the daily reward put away, driven as a player would: taps at buttons' screen rectangles through the
// injected pointer. Helpers read the account file on disk and count its writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "content/prefabs/RegisterContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/log/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/RobotTeam.h"
#include "game/core/AccountAccess.h"
#include "game/core/DataManager.h"
#include "game/core/StringManager.h"
#include "game/flow/MainUI.h"
#include "game/rewards/GetTeamPanel.h"
#include "game/roster/MainPanelVideoItem.h"
#include "game/roster/RobotGridManager.h"
#include "game/screens/CoursePanel.h"
#include "game/screens/DailyPanel.h"
#include "game/screens/MainPanel.h"
#include "game/services/NetMsgManager.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

class EconomyWorld {
 public:
  explicit EconomyWorld(uint64_t seed = 1, const std::filesystem::path& disk = {})
      : mWorld(seed, disk), mLogWasOn(eng::Log::IsEnabled()) {
    app::InstallCoreServices(mWorld.engine());
    content::RegisterAll();
    eng::SceneManager::LoadScene("StartUp");
    mReady = RunUntil([] { return MainUI::mInstance && MainUI::mInstance->mStartUpFinished; }, 20);
    if (!mReady) return;
    if (CoursePanel* course = ui().mCoursePanel.Get()) course->HidePanel();
    account::Set("Account.CourceShow", "1");  // the tutorial has been seen
    if (DailyPanel* daily = ui().mDailyPanel.Get()) daily->HidePanel();
    account::Set("Account.ClaimTime", StringManager::getDateDayString());  // no daily reward today
    mReady = ClaimCard() && RunUntil([this] { return main().gameObject()->activeInHierarchy(); }, 3);
  }
  // The start-up switches the log off; later tests of the run still read it.
  ~EconomyWorld() { eng::Log::SetEnabled(mLogWasOn); }

  bool ready() const { return mReady; }
  TestWorld& world() { return mWorld; }
  MainUI& ui() { return *MainUI::mInstance; }
  MainPanel& main() { return *ui().mMainPanel; }
  GetTeamPanel& card() { return *ui().mGetTeamPanel; }
  RobotGridManager& grid() { return *RobotGridManager::mInstance; }
  MainPanelVideoItem& item(MainPanelVideoItemType type) {
    for (const auto& ref : main().mMainPanelVideoItemList)
      if (ref && ref->mMainPanelVideoItemType == type) return *ref.Get();
    throw std::runtime_error("no buy item of that type");
  }
  MainPanelVideoItem& teamItem() { return item(MainPanelVideoItemType::team); }
  MainPanelVideoItem& cellItem() { return item(MainPanelVideoItemType::grid); }

  template <class Pred>
  bool RunUntil(Pred pred, double seconds) {
    return mWorld.engine().RunUntil(pred, static_cast<int>(seconds * 30));
  }

  // Taps the button's centre and runs the press and release frames; false when the button
  // cannot be reached there (hidden, disabled or covered).
  bool Tap(eng::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
    const eng::Vec4 r = eng::RectTransform::Of(button->gameObject())->GetScreenRect();
    const eng::Vec2 at(r.x + r.z / 2, r.y + r.w / 2);
    bool reachable = false;
    for (eng::GameObject* hit = eng::EventSystem::RaycastTop(at); hit && !reachable;) {
      reachable = hit == button->gameObject();
      eng::Transform* parent = hit->transform()->parent();
      hit = parent ? parent->gameObject() : nullptr;
    }
    if (!reachable) return false;
    eng::InputInjector::Tap(at);
    mWorld.Frames(2);
    return true;
  }
  bool Tap(eng::GameObject* button_object) {
    return button_object && Tap(button_object->GetComponent<eng::Button>());
  }
  bool TapBuy(MainPanelVideoItem& item) { return Tap(item.mBuyButton.Get()); }

  // Taps the card's claim button and waits until the card has gone.
  bool ClaimCard() {
    GetTeamPanel* c = ui().mGetTeamPanel.Get();
    return c && Tap(c->mClaimButton.Get()) && RunUntil([c] { return !c->isShowing(); }, 3);
  }

  // The way back from a battle: the next battle is built from the account and the main screen
  // refreshed, as after every battle.
  bool Rebuild() {
    ui().NextBattle(-1);
    mWorld.Frames(1);
    return RunUntil([this] { return !ui().IsNextBattleRunning(); }, 5);
  }

  void SetCoins(int coins) {
    account::SetInt("Account.Money", coins);
    main().UpdatePanelInfo();
  }
  int Coins() { return account::GetInt("Account.Money", 0); }
  static std::string Shown(const MainPanelVideoItem& item) { return item.mPriceText->text(); }

  // A value of the account file as it is on disk ("Account.Money").
  static std::string Saved(const std::string& key) {
    const DataItem root = DataManager::mInstance->ReadDataItem("Account.dat");
    const std::string name = key.substr(key.find('.') + 1);
    for (const DataItem& item : root.mItemList)
      if (item.mKey == name) return item.mValue;
    return "<absent>";
  }
  static uint64_t Writes() { return DataManager::mInstance->lastSaveStatus().mWrites; }
  static int Sent(const std::string& reason) { return NetMsgManager::mInstance->CountSent(reason); }
  static std::string LastInfo(const std::string& reason) {
    const auto& log = NetMsgManager::mInstance->mSentLog;
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      if (it->mReason == reason) return it->mInfo;
    return "";
  }

 private:
  TestWorld mWorld;
  bool mLogWasOn;
  bool mReady = false;
};

}  // namespace gs::test
