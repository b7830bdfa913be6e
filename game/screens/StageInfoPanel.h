#pragma once
// The stage map: the levels from the last boss to the next one. For now it refreshes the boss-stage
// range and shows or hides itself; the dots come with the map's own layout.
#include "engine/core/Component.h"

namespace gs {

class StageInfoPanel : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  void UpdatePanelInfo();
  void HidePanel();
  void LevelClear() {}
  bool isShowing() const;
};

}  // namespace gs
