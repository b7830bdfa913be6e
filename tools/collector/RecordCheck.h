#pragma once
// What the collector accepts: one JSON object whose keys are exactly those of a telemetry record,
// in the game's order, every value a string.
#include <string>
#include <string_view>

namespace gs::collector {

enum class RecordKind { None, Direct, Queued };

// The record's kind, or None with the reason in `why`.
RecordKind CheckRecord(std::string_view body, std::string* why = nullptr);

// A service event: one JSON object with string "sdk" and "event".
bool CheckEvent(std::string_view body, std::string* why = nullptr);

// The body as one compact line for the store.
std::string CompactLine(std::string_view body);

}  // namespace gs::collector
