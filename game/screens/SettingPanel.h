#pragma once
// Sound and vibration switches and the version caption. For now the panel opens and closes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}

namespace gs {

class SettingPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Button> mBackButton;

  void ShowPanel();
  void HidePanel();
  void OnClickBack() { HidePanel(); }
  bool isShowing() const;
};

}  // namespace gs
