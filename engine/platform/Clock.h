#pragma once
// Wall-clock time and the local date texts the save uses ("yyyyMMdd" days, "yyyyMMddHHmmss" moments).
// Tests pin "now" so day changes and weekly checks can be driven.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  // nullopt returns to the real clock.
  static void SetNowForTesting(std::optional<TimePoint> now);
  // A developer's look at later days: every Now() runs this far ahead of the real (or pinned)
  // clock. Never negative; a move back stops at zero.
  static void MoveAhead(std::chrono::seconds by);
  static std::chrono::seconds Ahead();
  static void ResetAhead();

  // Local time in a pattern of yyyy, MM, dd, HH, mm, ss; other characters are copied as they are.
  static std::string LocalTimeString(std::string_view pattern);
  static std::string LocalTimeString(std::string_view pattern, TimePoint t);
  static std::string LocalDay() { return LocalTimeString("yyyyMMdd"); }
  static std::string LocalMoment() { return LocalTimeString("yyyyMMddHHmmss"); }

  // Exactly fourteen digits naming a real local date and time; anything else is nullopt.
  static std::optional<TimePoint> ParseLocalMoment(std::string_view text);
};

}  // namespace eng
