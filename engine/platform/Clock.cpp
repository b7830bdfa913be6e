/*
 * Derives the time from one sum: the pinned moment or the system clock, plus an offset that is
 * added in both cases. The pin and the offset are independent globals without a lock, so clearing
 * the pin leaves the offset in place. Formatting and parsing both use the C library's local zone,
 * so one moment gives different texts in different zones.
 */
#include "engine/platform/Clock.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace eng {
namespace {

std::optional<Clock::TimePoint> gFixedNow;
std::chrono::seconds gAhead{0};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table unchecked and must be 1 to 12; ParseLocalMoment tests the month
// before it calls this.
int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

Clock::TimePoint Clock::Now() { return (gFixedNow ? *gFixedNow : std::chrono::system_clock::now()) + gAhead; }

void Clock::SetNowForTesting(std::optional<TimePoint> now) { gFixedNow = now; }

// The clamp applies to the sum, not to the step: 60 s ahead moved by -90 s gives 0, not -30.
void Clock::MoveAhead(std::chrono::seconds by) { gAhead = std::max(std::chrono::seconds{0}, gAhead + by); }

std::chrono::seconds Clock::Ahead() { return gAhead; }

void Clock::ResetAhead() { gAhead = std::chrono::seconds{0}; }

std::string Clock::LocalTimeString(std::string_view pattern) { return LocalTimeString(pattern, Now()); }

std::string Clock::LocalTimeString(std::string_view pattern, TimePoint t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&secs, &tm);
  std::string out;
  // Tokens are matched at the current position and case matters: MM is the month, mm the minute. A
  // lone "y" matches no token and is copied. On 5 March 2024 "yyyyMMdd" gives "20240305".
  for (size_t i = 0; i < pattern.size();) {
    const std::string_view rest = pattern.substr(i);
    if (rest.substr(0, 4) == "yyyy") {
      out += fmt::format("{:04d}", tm.tm_year + 1900);
      i += 4;
    } else if (rest.substr(0, 2) == "MM") {
      out += fmt::format("{:02d}", tm.tm_mon + 1);
      i += 2;
    } else if (rest.substr(0, 2) == "dd") {
      out += fmt::format("{:02d}", tm.tm_mday);
      i += 2;
    } else if (rest.substr(0, 2) == "HH") {
      out += fmt::format("{:02d}", tm.tm_hour);
      i += 2;
    } else if (rest.substr(0, 2) == "mm") {
      out += fmt::format("{:02d}", tm.tm_min);
      i += 2;
    } else if (rest.substr(0, 2) == "ss") {
      out += fmt::format("{:02d}", tm.tm_sec);
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

std::optional<Clock::TimePoint> Clock::ParseLocalMoment(std::string_view text) {
  if (text.size() != 14) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = num(0, 4), month = num(4, 2), day = num(6, 2);
  const int hour = num(8, 2), minute = num(10, 2), second = num(12, 2);
  // Digits alone cannot form a negative number, so hour, minute and second need only an upper
  // bound. 20230229 followed by any time is refused here, because DaysIn gives 28; mktime would
  // have rolled it over to 1 March.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // let the zone decide; a moment in a daylight-saving gap is moved forward
  const std::time_t secs = std::mktime(&tm);
  if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
  // Beyond the clock's range (years after 2262) the moment cannot be held.
  constexpr auto kMaxSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count();
  if (secs >= kMaxSeconds) return std::nullopt;
  return std::chrono::system_clock::from_time_t(secs);
}

}  // namespace eng
