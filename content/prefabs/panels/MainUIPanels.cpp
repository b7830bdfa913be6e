/*
 * Assembles the main screen's interface and the long-lived service object. BuildMainUIPanels makes
 * the event system and one canvas, lets the panel builders add their trees under it and stores the
 * results in MainUI. BuildServices puts the network, attribution and ad components on a separate
 * object that outlives the scene. Neither function calls the other.
 */
#include "content/prefabs/panels/MainUIPanels.h"

#include "content/prefabs/panels/PanelBuilders.h"
#include "content/prefabs/panels/PanelKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/settings/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/DeveloperMode.h"
#include "game/flow/MainUI.h"
#include "game/rewards/BattleLosePanel.h"
#include "game/rewards/BattleWinPanel.h"
#include "game/rewards/GamingPanel.h"
#include "game/screens/MainPanel.h"
#include "game/services/AdManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NetAddressManager.h"
#include "game/services/NetMsgManager.h"

namespace gs::content {

void BuildServices() {
  // The object survives scene loads, so without this test a second call would leave a second set
  // of services running.
  if (NetMsgManager::mInstance) return;
  eng::GameObject* go = eng::GameObject::Create("Services");
  eng::DontDestroyOnLoad(go);
  go->AddComponent<NetMsgManager>();  // the attribution component starts its queue
  go->AddComponent<NetAddressManager>();
  auto* attribution = go->AddComponent<AttributionManager>();
  attribution->mAttributionDevKey = eng::Settings::GetString("attribution.devKey", "");
  attribution->mAndriodPackage = eng::Settings::GetString("attribution.appId", "");
  // The current value is its own fallback, so a missing setting leaves the field as it was; the
  // two settings above fall back to "".
  attribution->deviceUDID = eng::Settings::GetString("attribution.placeholderUdid", attribution->deviceUDID);
  go->AddComponent<AdManager>();
}

void BuildMainUIPanels(MainUI* main) {
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  // Above the battle stage's own screen layer (the start arrow), below the loading overlay.
  eng::Canvas* canvas = eng::CreateCanvas("MainUICanvas", 30);
  eng::Transform* root = canvas->transform();

  main->mMainPanel = panels::BuildMainPanel(root);
  main->mGamingPanel = panels::BuildGamingPanel(root);
  main->mBattleWinPanel = panels::BuildBattleWinPanel(root);
  main->mBattleLosePanel = panels::BuildBattleLosePanel(root);
  // Builds several panels at once, so it gets `main` to fill in and returns nothing.
  panels::BuildSmallPanels(root, main);
  main->mText = ui::Label("DevText", root, {{0, 0}, {20, 20}, {1000, 40}, {0, 0}}, "", 26,
                          eng::Color(1, 1, 1, 0.6f), eng::TextAnchor::LowerLeft);
  // The label exists in either mode, so mText is set even when it is hidden.
  main->mText->gameObject()->SetActive(developer::Enabled());
}

}  // namespace gs::content
