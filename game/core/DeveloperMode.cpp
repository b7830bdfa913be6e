/*
 * Combines a process-wide override with a setting; SetForced(false) only hands the decision back
 * to the setting.
 */
#include "game/core/DeveloperMode.h"

#include "engine/core/settings/Settings.h"

namespace gs::developer {

namespace {
bool gForced = false;
}

bool Enabled() { return gForced || eng::Settings::GetBool("developer", false); }

void SetForced(bool on) { gForced = on; }

}  // namespace gs::developer
