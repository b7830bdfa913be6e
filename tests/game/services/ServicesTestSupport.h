#pragma once
// Settings that point the game's services at a test collector, and waiting on real network time.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/settings/Settings.h"
#include "tests/support/Collector.h"
#include "tests/support/SettingsOverride.h"
#include "tests/support/TestWorld.h"

namespace gs::test {

// `addresses`: the three telemetry endpoints ("127.0.0.1:<port>").
inline std::string ServiceSettingsJson(const std::vector<std::string>& addresses, nlohmann::json extra) {
  nlohmann::json o = std::move(extra);
  o["telemetry"]["addresses"] = addresses;
  o["telemetry"]["timeoutMs"] = 2000;
  if (!o.contains("countryLookupUrl")) o["countryLookupUrl"] = "https://127.0.0.1:1/country";
  return o.dump();
}

class ServiceSettings : public SettingsOverride {
 public:
  explicit ServiceSettings(const std::vector<std::string>& addresses,
                           nlohmann::json extra = nlohmann::json::object())
      : SettingsOverride(ServiceSettingsJson(addresses, std::move(extra))) {}
};

// An address on which nothing listens: a collector that is down.
inline std::string DeadAddress() {
  Collector c;
  const std::string address = c.Address();
  c.Stop();
  return address;
}

// Frames with short real pauses until `pred` holds; false after `seconds` of real time.
template <class Pred>
bool RunRealtime(TestWorld& world, Pred pred, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    world.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace gs::test
