#include "game/screens/SettingPanel.h"

#include "engine/core/GameObject.h"

namespace gs {

void SettingPanel::ShowPanel() { gameObject()->SetActive(true); }
void SettingPanel::HidePanel() { gameObject()->SetActive(false); }
bool SettingPanel::isShowing() const { return gameObject()->activeSelf(); }

}  // namespace gs
