/*
 * Impacts of the three strengths all go through Impact, which checks the switch, counts, prints if
 * asked and then calls the listener, in that order. A listener that reads the counts therefore
 * finds its own impact already included. The switch, counts and listener live in one object
 * created at first use.
 */
#include "engine/platform/Haptics.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace eng {
namespace {

struct State {
  bool enabled = true;
  HapticCounts counts;
  Haptics::ImpactListener listener;
};

State& TheState() {
  static State state;
  return state;
}

bool DebugPrint() {
  // The variable is read once, at the first counted impact, and later changes to it have no
  // effect. Unset, empty or starting with '0' means off, so "01" is off too.
  static const bool on = [] {
    const char* value = std::getenv("GEARSTRIKE_DEBUG_HAPTICS");
    return value != nullptr && *value != '\0' && *value != '0';
  }();
  return on;
}

const char* StrengthName(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light:
      return "light";
    case HapticStrength::Medium:
      return "medium";
    case HapticStrength::Heavy:
      return "heavy";
  }
  return "unknown";
}

}  // namespace

void Haptics::Init() {}
void Haptics::Release() {}

void Haptics::Light() { Impact(HapticStrength::Light); }
void Haptics::Medium() { Impact(HapticStrength::Medium); }
void Haptics::Heavy() { Impact(HapticStrength::Heavy); }

void Haptics::Impact(HapticStrength strength) {
  State& s = TheState();
  if (!s.enabled) return;
  switch (strength) {
    case HapticStrength::Light:
      ++s.counts.light;
      break;
    case HapticStrength::Medium:
      ++s.counts.medium;
      break;
    case HapticStrength::Heavy:
      ++s.counts.heavy;
      break;
    default:
      return;  // not a strength we know
  }
  if (DebugPrint()) std::fprintf(stderr, "haptics: %s impact\n", StrengthName(strength));
  // A copy, so a listener may replace itself while it runs.
  if (ImpactListener listener = s.listener) listener(static_cast<int>(strength));
}

void Haptics::SetEnabled(bool on) { TheState().enabled = on; }
bool Haptics::IsEnabled() { return TheState().enabled; }

HapticCounts Haptics::Counts() { return TheState().counts; }
// Clears the numbers only; the switch and the listener stay as they are.
void Haptics::ResetCounts() { TheState().counts = {}; }

void Haptics::SetImpactListener(ImpactListener listener) { TheState().listener = std::move(listener); }

}  // namespace eng
