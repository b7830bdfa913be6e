#pragma once
// The dates of the account: days "yyyyMMdd" (Account.ClaimTime), compared as text, and moments
// "yyyyMMddHHmmss" (Account.CreateTime, Account.LastFreeVideoDate, Account.SubLevel6LastTime),
// read back to a time. Both are local time.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Clock.h"

namespace gs::date_text {

using TimePoint = eng::Clock::TimePoint;

// The moment a new account takes for "never" (Account.LastFreeVideoDate).
inline constexpr const char* kLongAgo = "20000101010101";

std::string Day(TimePoint t);
std::string Moment(TimePoint t);
std::string Today();  // Day(now)
std::string Now();    // Moment(now)

// Exactly fourteen digits naming a real local date and time; anything else (a hand-edited or
// damaged value) is none, and the caller decides what "unreadable" means for its key.
std::optional<TimePoint> ReadMoment(std::string_view text);
// Whether `text` is the day of `t`, the only way a day is read.
bool IsDay(std::string_view text, TimePoint t);

}  // namespace gs::date_text
