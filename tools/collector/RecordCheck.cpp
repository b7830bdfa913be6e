/*
 * Checks request bodies for the collector and turns them into single lines for its store. Both
 * checks parse first, then look at keys and value types. The ordered JSON type keeps keys as they
 * were sent, so their order can be compared and survives into the stored line. Malformed JSON
 * comes back as None, false or an empty string rather than as an exception.
 */
#include "tools/collector/RecordCheck.h"

#include <array>
#include <nlohmann/json.hpp>

namespace gs::collector {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 13> kDirect = {
    "logType", "gameId", "reason", "channel", "deviceUDID", "area", "gameVersion",
    "hg",      "info3",  "info2",  "level",   "randString", "info"};
constexpr std::array<std::string_view, 15> kQueued = {
    "logType", "gameName", "gameId", "reason", "channel",    "deviceUDID", "area", "gameVersion",
    "hg",      "info3",    "info2",  "level",  "randString", "server",     "info"};

template <size_t N>
bool Matches(const Json& j, const std::array<std::string_view, N>& keys) {
  // The equal size also keeps keys[i] within the array during the loop.
  if (j.size() != N) return false;
  size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i)
    if (it.key() != keys[i] || !it->is_string()) return false;
  return true;
}

bool Parse(std::string_view body, Json& out, std::string* why) {
  try {
    // The whole body must be one value: text after it, such as a second object, throws and counts
    // as not JSON.
    out = Json::parse(body.begin(), body.end());
  } catch (const Json::exception&) {
    if (why) *why = "not JSON";
    return false;
  }
  if (!out.is_object()) {
    if (why) *why = "not an object";
    return false;
  }
  return true;
}

}  // namespace

RecordKind CheckRecord(std::string_view body, std::string* why) {
  Json j;
  if (!Parse(body, j, why)) return RecordKind::None;
  if (Matches(j, kDirect)) return RecordKind::Direct;
  if (Matches(j, kQueued)) return RecordKind::Queued;
  if (why) *why = "keys are not those of a record";
  return RecordKind::None;
}

bool CheckEvent(std::string_view body, std::string* why) {
  Json j;
  if (!Parse(body, j, why)) return false;
  auto sdk = j.find("sdk");
  auto event = j.find("event");
  // The end checks come first because the iterators are dereferenced after them. Extra keys are
  // allowed, unlike in a record.
  if (sdk == j.end() || event == j.end() || !sdk->is_string() || !event->is_string()) {
    if (why) *why = "no sdk or event name";
    return false;
  }
  return true;
}

std::string CompactLine(std::string_view body) {
  try {
    // An indent of -1 puts everything on one line, and line breaks inside strings stay escaped.
    return Json::parse(body.begin(), body.end()).dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const Json::exception&) {
    return {};
  }
}

}  // namespace gs::collector
