/*
 * Holds one non-owning pointer that Use replaces and Current returns.
 */
#include "game/core/TeamCounts.h"

namespace gs {

namespace {
TeamCounts* gInUse = nullptr;
}

TeamCounts* TeamCounts::Current() { return gInUse; }
void TeamCounts::Use(TeamCounts* counts) { gInUse = counts; }

}  // namespace gs
