#include "game/screens/ShopPanel.h"

#include "engine/core/GameObject.h"

namespace gs {

void ShopPanel::ShowPanel() { gameObject()->SetActive(true); }
void ShopPanel::HidePanel() { gameObject()->SetActive(false); }
bool ShopPanel::isShowing() const { return gameObject()->activeSelf(); }

}  // namespace gs
