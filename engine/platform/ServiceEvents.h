#pragma once
// The install-attribution and social app-event services. Both are ours: each event becomes one
// JSON line in "<data dir>/events.jsonl" and, when the setting "events.collectorUrl" names a
// collector, is posted there too (never waited on).
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

using EventParams = std::vector<std::pair<std::string, std::string>>;  // in the order given

class AttributionSdk {
 public:
  struct Receiver {
    std::function<void(const EventParams&)> onConversionDataSuccess;
    std::function<void(const std::string&)> onConversionDataFail;
    std::function<void(const EventParams&)> onAppOpenAttribution;
    std::function<void(const std::string&)> onAppOpenAttributionFailure;
  };
  static void SetDevKey(const std::string& dev_key);
  static void RequestConversionData(bool on);
  static void ReportLaunch();
  static void SetAppId(const std::string& app_id);
  // Starts the service; callbacks reach the receiver on the main thread (named for the log).
  static void Init(const std::string& dev_key, const std::string& receiver_name, Receiver receiver);
  static bool IsStarted();
  static void TrackRichEvent(const std::string& name, const EventParams& params);
  static void ResetForTesting();
};

class SocialSdk {
 public:
  static constexpr const char* kDescriptionParam = "description";
  static void Init();
  static bool IsInitialized();
  static void LogAppEvent(const std::string& name, std::optional<double> value_to_sum,
                          const EventParams& params);
  static void ResetForTesting();
};

// One line as the services write it (exposed for tests).
std::string ServiceEventLine(const std::string& sdk, const std::string& event, const EventParams& params);

}  // namespace eng
