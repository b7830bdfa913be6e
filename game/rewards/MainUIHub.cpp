/*
 * Keeps a pointer to the hub built last; a dying hub clears it only if it is still the one in use,
 * so a successor built earlier stays current.
 */
#include "game/rewards/MainUIHub.h"

namespace gs {

namespace {
MainUIHub* gInUse = nullptr;
}

MainUIHub* MainUIHub::Current() { return gInUse; }
MainUIHub::MainUIHub() { gInUse = this; }
MainUIHub::~MainUIHub() {
  if (gInUse == this) gInUse = nullptr;
}

}  // namespace gs
