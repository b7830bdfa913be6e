#pragma once
// The first scene's component: counts the launch and hands over to the loading scene.
#include "engine/core/Component.h"

namespace gs {

class StartUp : public eng::Component {
 public:
  void Start() override;
  // The launch count of "Today" / "StartUp" in the stored preferences; returns the new count.
  static int CountLaunch();
};

}  // namespace gs
