#pragma once
// A small line at the top of the window while the last save failed (a full or read-only disk):
// the player learns that progress since then is not on disk yet. It goes once a save succeeds.
// Lives for the whole run.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace gs {

class SaveNotice : public eng::Component {
 public:
  static constexpr const char* kText = "Progress not saved - is the disk full? Retrying.";
  static SaveNotice* mInstance;
  SaveNotice();
  ~SaveNotice() override;

  eng::Ref<eng::GameObject> mNotice;  // the line, shown only while saves fail
  bool isShowing() const;

 protected:
  void Update() override;
};

}  // namespace gs
