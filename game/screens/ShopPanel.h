#pragma once
// The shop with its free team for a video. For now it opens and closes; while its free offer is
// visible the grid ignores the pointer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
}

namespace gs {

class ShopPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  eng::Ref<eng::Button> mFreeVideoPackButton;
  eng::Ref<eng::Button> mBackButton;

  void ShowPanel();
  void HidePanel();
  void OnClickBack() { HidePanel(); }
  bool isShowing() const;
};

}  // namespace gs
