/*
 * Holds one global pointer to the events in use; it is swapped, never deleted, here.
 */
#include "game/battle/BattleEvents.h"

namespace gs {

namespace {
BattleEvents* gInUse = nullptr;
}

BattleEvents* BattleEvents::Current() { return gInUse; }

BattleEvents* BattleEvents::Use(BattleEvents* events) {
  BattleEvents* previous = gInUse;
  gInUse = events;
  return previous;
}

}  // namespace gs
