#pragma once
// The six-star upgrade panel. For now it opens and closes; its entries come with the upgrade.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}

namespace gs {

class LevelUpSix : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Button> mCloseButton;
  bool mIsHasVideo = false;

  void ShowPanel();
  void UpdateUI() {}
  void OnClickClose();
  bool isShowing() const;
};

}  // namespace gs
