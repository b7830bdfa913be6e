#pragma once
// Short haptic impacts. On desktop there is no motor: each impact is counted (tests and the debug
// read-out use the counts), printed to stderr when GEARSTRIKE_DEBUG_HAPTICS is set, and handed to
// the impact listener — the window backend turns it into a short camera shake. Switched off, an
// impact does nothing at all. Main thread only.
#include <cstdint>
#include <functional>

namespace eng {

enum class HapticStrength : int { Light = 1, Medium = 2, Heavy = 3 };

struct HapticCounts {
  uint64_t light = 0;
  uint64_t medium = 0;
  uint64_t heavy = 0;
  uint64_t total() const { return light + medium + heavy; }
  bool operator==(const HapticCounts&) const = default;
};

class Haptics {
 public:
  // Set-up and release of the platform's haptics (phones need them; no-ops on desktop).
  static void Init();
  static void Release();

  static void Light();
  static void Medium();
  static void Heavy();
  static void Impact(HapticStrength strength);

  static void SetEnabled(bool on);  // on at start
  static bool IsEnabled();

  static HapticCounts Counts();  // impacts given since start (or the last reset)
  static void ResetCounts();

  // Called once per impact given, with the strength 1 (light), 2 (medium) or 3 (heavy). An empty
  // function removes the listener.
  using ImpactListener = std::function<void(int strength)>;
  static void SetImpactListener(ImpactListener listener);
};

}  // namespace eng
