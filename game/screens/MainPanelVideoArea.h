#pragma once
// The perfect-start video button and a speed button of the main panel.
#include "engine/core/Component.h"

namespace gs {

class MainPanelVideoArea : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }

  void OnClickPerfect();
  // The video paid: the start arrow stands still at 0 degrees, so the coming start is perfect.
  void VideoPerfectSuccess();
  void VideoPerfectFailed() {}
  void VideoPerfectClose() {}
  // Battle speed at once: 1 when above 1.5, else 2.
  void OnClickX2();
};

}  // namespace gs
