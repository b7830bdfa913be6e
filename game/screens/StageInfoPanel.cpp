#include "game/screens/StageInfoPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/ConfigManager.h"

namespace gs {

void StageInfoPanel::UpdatePanelInfo() {
  gameObject()->SetActive(true);
  if (ConfigManager::mInstance) ConfigManager::mInstance->UpdateCurrentBossStageInfo();
}

void StageInfoPanel::HidePanel() { gameObject()->SetActive(false); }
bool StageInfoPanel::isShowing() const { return gameObject()->activeSelf(); }

}  // namespace gs
