/*
 * Holds the single shared pointer behind Current and Use; it does not own the object.
 */
#include "game/roster/GridEvents.h"

namespace gs {

namespace {
GridEvents* gInUse = nullptr;
}

GridEvents* GridEvents::Current() { return gInUse; }

GridEvents* GridEvents::Use(GridEvents* events) {
  GridEvents* previous = gInUse;
  gInUse = events;
  return previous;
}

}  // namespace gs
