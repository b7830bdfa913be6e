#include "game/core/GameInfo.h"

namespace gs {
const char* GameVersion() { return "0.1.0"; }
}  // namespace gs
