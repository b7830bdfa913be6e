/*
 * Both services end in Emit, which builds one JSON line, appends it to the local file and posts
 * the same line if a collector is set. The attribution service writes events with or without a
 * key, while the social one drops them until its Init has run. SetAppId and RequestConversionData
 * must come before AttributionSdk::Init, which reads both values once. The conversion callback is
 * queued on the dispatcher, so it runs in a later RunPending and not inside Init.
 */
#include "engine/platform/ServiceEvents.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/io/StoragePaths.h"
#include "engine/core/log/Log.h"
#include "engine/core/settings/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace eng {

namespace {

struct AttributionState {
  bool hasKey = false;
  bool conversionData = false;
  bool started = false;
  std::string appId;
};
AttributionState& attribution() {
  static AttributionState s;
  return s;
}
bool sSocialInit = false;

void Emit(const std::string& sdk, const std::string& event, const EventParams& params) {
  const std::string line = ServiceEventLine(sdk, event, params);
  const std::filesystem::path file = StoragePaths::DataDir() / "events.jsonl";
  std::error_code ec;
  // The error_code form does not throw on a filesystem error; if the directory cannot be made, the
  // stream fails to open and the check below logs it.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line << '\n';
  // A stream that did not open is already in the failed state, so this one test covers opening as
  // well. The event still goes on to the collector.
  if (!out) Log::Warn("{} events: cannot write {}", sdk, file.filename().string());
  const std::string url = Settings::GetString("events.collectorUrl", "");
  if (!url.empty()) {
    net::HttpOptions o;
    o.maxResponseBytes = 4096;
    net::HttpClient::Post(url, line, o);  // the answer is not needed
  }
}

}  // namespace

std::string ServiceEventLine(const std::string& sdk, const std::string& event, const EventParams& params) {
  // The ordered type keeps keys in insertion order, so the line reads sdk, event, params, time.
  nlohmann::ordered_json j;
  j["sdk"] = sdk;
  j["event"] = event;
  // Starting from an object makes an event without parameters write {} instead of null. When a key
  // is repeated, the last value wins.
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [k, v] : params) p[k] = v;
  j["params"] = std::move(p);
  j["time"] = Clock::LocalMoment();
  // An indent of -1 keeps the output on one line, which the line-by-line file relies on. Invalid
  // UTF-8 is replaced; the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AttributionSdk::SetDevKey(const std::string& dev_key) { attribution().hasKey = !dev_key.empty(); }
void AttributionSdk::RequestConversionData(bool on) { attribution().conversionData = on; }
void AttributionSdk::ReportLaunch() { Emit("attribution", "launch", {}); }
void AttributionSdk::SetAppId(const std::string& app_id) { attribution().appId = app_id; }

void AttributionSdk::Init(const std::string& dev_key, const std::string& receiver_name, Receiver receiver) {
  AttributionState& s = attribution();
  s.started = !dev_key.empty();
  // The key is a secret: only whether there is one is written.
  Emit("attribution", "init",
       {{"appId", s.appId}, {"receiver", receiver_name}, {"key", s.started ? "set" : "none"}});
  if (!s.started) {
    Log::Warn("attribution: no developer key, events are kept locally only");
    return;
  }
  if (s.conversionData && receiver.onConversionDataSuccess) {
    // The callback is copied into the lambda because the receiver is a parameter and is gone by
    // the time the action runs.
    MainThreadDispatcher::Post([cb = receiver.onConversionDataSuccess] { cb({{"status", "Organic"}}); });
  }
}

bool AttributionSdk::IsStarted() { return attribution().started; }

void AttributionSdk::TrackRichEvent(const std::string& name, const EventParams& params) {
  Emit("attribution", name, params);
}

void AttributionSdk::ResetForTesting() { attribution() = AttributionState{}; }

void SocialSdk::Init() {
  sSocialInit = true;
  Emit("social", "init", {});
}
bool SocialSdk::IsInitialized() { return sSocialInit; }

void SocialSdk::LogAppEvent(const std::string& name, std::optional<double> value_to_sum,
                            const EventParams& params) {
  if (!sSocialInit) return;
  EventParams all = params;
  // std::to_string writes six decimals, so 4.99 becomes "4.990000". It is added last and so
  // replaces a "valueToSum" the caller passed in params.
  if (value_to_sum) all.emplace_back("valueToSum", std::to_string(*value_to_sum));
  Emit("social", name, all);
}

void SocialSdk::ResetForTesting() { sSocialInit = false; }

}  // namespace eng
