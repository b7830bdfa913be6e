#pragma once
// Entry for a full reload: rebuilds the main screen from scratch, keeping the save store.
#include "engine/anim/Routine.h"
#include "engine/core/Component.h"

namespace gs {

class ReloadTheGame : public eng::Component {
 public:
  bool WantsUpdates() const override { return false; }
  void Start() override;

 private:
  eng::Routine ReloadTheGameExe();
};

}  // namespace gs
