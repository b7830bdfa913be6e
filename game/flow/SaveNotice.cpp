/*
 * Each update compares the data manager's last save status with the active state of the notice
 * line and switches the line only when they differ. Without a data manager nothing counts as
 * failing.
 */
#include "game/flow/SaveNotice.h"

#include "game/core/DataManager.h"

namespace gs {

SaveNotice* SaveNotice::mInstance = nullptr;
SaveNotice::SaveNotice() { mInstance = this; }
SaveNotice::~SaveNotice() {
  // Only the registered instance clears the pointer, so destroying an older notice keeps a newer
  // registration.
  if (mInstance == this) mInstance = nullptr;
}

bool SaveNotice::isShowing() const {
  const eng::GameObject* line = mNotice.Get();
  return line && line->activeSelf();
}

void SaveNotice::Update() {
  const DataManager* store = DataManager::mInstance;
  const bool failing = store && !store->lastSaveStatus().mOk;
  if (eng::GameObject* line = mNotice.Get(); line && line->activeSelf() != failing) line->SetActive(failing);
}

}  // namespace gs
